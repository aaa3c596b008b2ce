// Meshes on the GPU: one vertex array per live mesh, uploaded again only when its version moves on,
// freed once the last owner of the mesh lets it go. An uploaded mesh's arrays are freed on the CPU unless it
// keeps them readable; Clear reads them back from GL, so a renderer made later can upload them again.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"

namespace Engine {

struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    BoundingSphere bounds;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    // Leaves GL alone: the context may be gone, and it takes its objects with it.
    ~GlMeshCache() = default;

    const GlMesh& Get(const std::shared_ptr<Mesh>& mesh);
    // The buffer of per-copy matrices every vertex array reads at locations 4 to 7, one matrix per instance.
    void SetInstanceBuffer(GLuint buffer) { instanceBuffer_ = buffer; }
    // Frees the buffers of meshes nobody holds any more.
    void Sweep();
    // Frees everything, giving released meshes their arrays back; the GL context must still be current.
    void Clear();
    // Fills a freed mesh's arrays again from its GL copy and keeps them from now on; false when it has none.
    bool ReadBack(Mesh& mesh);

    int size() const { return static_cast<int>(entries_.size()); }
    // Uploads since the start, first ones and re-uploads alike.
    uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        int timesUploaded = 0;
        bool hadNormals = false, hadColors = false, hadUv = false;
        GlMesh gl;
    };
    void Upload(Mesh& mesh, Entry& entry);
    static void Restore(Mesh& mesh, const Entry& entry);

    // Keyed by address; the weak owner tells a dead mesh from a new one at the same address.
    std::unordered_map<const Mesh*, Entry> entries_;
    uint64_t uploads_ = 0;
    GLuint instanceBuffer_ = 0;
};

}  // namespace Engine
