/*
 * Keeps a GL copy of meshes and refreshes it when their version changes. Get is the way in: it
 * matches the mesh's address, owner and version to an entry and calls Upload when they differ.
 * Upload interleaves the arrays into one buffer and may then free them on the CPU, after which the
 * GL buffers are the only copy; Restore reads them back for ReadBack and Clear. Uploading,
 * restoring and freeing buffers all need a current GL context.
 */
#include "engine/render/gl_mesh_cache.h"

#include <cstddef>
#include <vector>

#include "engine/core/assert.h"

namespace Engine {
namespace {

// Attributes 0 to 3, in this order. Restore reads the buffer through the same struct, so Upload's
// pointers and Restore change with it.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

void DeleteBuffers(GlMesh& gl) {
    if (gl.vertexArray) glDeleteVertexArrays(1, &gl.vertexArray);
    if (gl.vertexBuffer) glDeleteBuffers(1, &gl.vertexBuffer);
    if (gl.indexBuffer) glDeleteBuffers(1, &gl.indexBuffer);
    gl = {};
}

}  // namespace

// The reference stays good until Sweep or Clear drops the entry, as growth of the map does not
// move its elements.
const GlMesh& GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    ENGINE_ASSERT(mesh != nullptr, "GlMeshCache::Get: pass a mesh, not null");
    Entry& entry = entries_[mesh.get()];
    // A dead mesh's entry can be met again under a reused address; its GL objects are kept and
    // refilled.
    const bool sameMesh = !entry.owner.expired() && entry.owner.lock() == mesh;
    if (!sameMesh || entry.version != mesh->version()) {
        // A new mesh starts as static data again.
        if (!sameMesh) entry.timesUploaded = 0;
        const bool staleRelease = sameMesh && mesh->released();
        ENGINE_ASSERT(!staleRelease, "Mesh: changed after its arrays were freed on upload; set keepReadable on it");
        entry.owner = mesh;
        entry.version = mesh->version();
        // The GPU copy is the only one left; drawing it beats drawing nothing.
        if (!staleRelease) Upload(*mesh, entry);
    }
    return entry.gl;
}

void GlMeshCache::Upload(Mesh& mesh, Entry& entry) {
    const size_t count = mesh.vertices.size();
    ENGINE_ASSERT(mesh.triangles.size() % 3 == 0, "Mesh: triangles must hold three indices per triangle");
    for (int index : mesh.triangles)
        ENGINE_ASSERT(index >= 0 && static_cast<size_t>(index) < count,
                      "Mesh: a triangle index points past the vertices; fill vertices before triangles");
    std::vector<Vector3> computed;
    const std::vector<Vector3>* normals = &mesh.normals;
    if (mesh.normals.size() != count) {
        // Meshes built without normals still shade, without the mesh being changed.
        computed = mesh.SmoothNormals();
        normals = &computed;
    }
    // Arrays of the wrong length are ignored: colours fall back to white, uv to zero.
    const bool hasColors = mesh.colors.size() == count;
    const bool hasUv = mesh.uv.size() == count;
    std::vector<Vertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = mesh.vertices[i], n = (*normals)[i];
        const Color c = hasColors ? mesh.colors[i] : Color::white();
        const Vector2 t = hasUv ? mesh.uv[i] : Vector2{0, 0};
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {t.x, t.y}};
    }

    GlMesh& gl = entry.gl;
    if (!gl.vertexArray) {
        glGenVertexArrays(1, &gl.vertexArray);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
        glBindVertexArray(gl.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
        // The vertex array records this binding, so on a re-upload binding the array alone brings
        // the index buffer back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        // Recorded once, when the vertex array is made, so SetInstanceBuffer must come before a
        // mesh's first upload. Column 2, say, reads location 6 at byte 32; divisor 1 steps once
        // per instance.
        if (instanceBuffer_) {
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(4 + column);
                glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                                      reinterpret_cast<const void*>(sizeof(float) * 4 * column));
                glVertexAttribDivisor(4 + column, 1);
            }
            // Otherwise the vertex upload below would overwrite the instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
        }
    } else {
        glBindVertexArray(gl.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    }
    // A mesh that changed once will likely change again (trails, deformed bodies).
    const GLenum usage = entry.timesUploaded > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), usage);
    // Unbound so that a later element buffer binding does not alter this mesh.
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    // The bounds and the had flags come from the arrays, so they must precede ReleaseData.
    gl.bounds = MeshBoundingSphere(mesh);
    ++entry.timesUploaded;
    ++uploads_;
    entry.hadNormals = mesh.normals.size() == count;
    entry.hadColors = hasColors;
    entry.hadUv = hasUv;
    if (!mesh.keepReadable) mesh.ReleaseData();
}

// The counts come from the mesh, which must still report them after its arrays were freed. It gets
// back just what it had: computed normals, default white and zero uv are left out.
void GlMeshCache::Restore(Mesh& mesh, const Entry& entry) {
    const auto count = static_cast<size_t>(mesh.vertexCount());
    std::vector<Vertex> vertices(count);
    std::vector<int> triangles(static_cast<size_t>(mesh.indexCount()));
    glBindBuffer(GL_ARRAY_BUFFER, entry.gl.vertexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The element buffer binds through a vertex array in a core context.
    glBindVertexArray(entry.gl.vertexArray);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)), triangles.data());
    glBindVertexArray(0);
    mesh.vertices.resize(count);
    if (entry.hadNormals) mesh.normals.resize(count);
    if (entry.hadColors) mesh.colors.resize(count);
    if (entry.hadUv) mesh.uv.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        mesh.vertices[i] = {v.position[0], v.position[1], v.position[2]};
        if (entry.hadNormals) mesh.normals[i] = {v.normal[0], v.normal[1], v.normal[2]};
        if (entry.hadColors) mesh.colors[i] = Color(v.color[0], v.color[1], v.color[2], v.color[3]);
        if (entry.hadUv) mesh.uv[i] = {v.uv[0], v.uv[1]};
    }
    mesh.triangles = std::move(triangles);
    mesh.MarkRestored();
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            DeleteBuffers(it->second.gl);
            // The erased iterator is no longer valid; erase returns the next one.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// A mesh whose arrays are still there counts as success.
bool GlMeshCache::ReadBack(Mesh& mesh) {
    if (!mesh.released()) return true;
    const auto it = entries_.find(&mesh);
    if (it == entries_.end()) return false;
    Restore(mesh, it->second);
    // Otherwise the next upload would free the arrays again.
    mesh.keepReadable = true;
    return true;
}

void GlMeshCache::Clear() {
    for (auto& [key, entry] : entries_) {
        // Restored before the buffers go; a mesh that is dead or still has its arrays needs
        // nothing.
        if (auto mesh = entry.owner.lock(); mesh && mesh->released()) Restore(*mesh, entry);
        DeleteBuffers(entry.gl);
    }
    entries_.clear();
}

}  // namespace Engine
