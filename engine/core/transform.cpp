/*
 * Works out world poses on demand from each transform's local position, rotation and scale.
 * Getters climb the parent chain, which belongs to the game objects, and setters turn a world
 * value into the parent's space before storing it. The world setters here also raise changes_,
 * which ChainChanges adds up over the chain so that a caller can notice a moved ancestor.
 */
#include "engine/core/transform.h"
#include "engine/core/assert.h"


#include "engine/core/game_object.h"

namespace Engine {
namespace {
// An axis with scale 0 gives 0 instead of infinity, so (2, 0, 4) becomes (0.5, 0, 0.25). A point
// taken into such a space gets 0 on that axis.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

// TransformPoint asks the parent for its own position, so this recurses to the root and walks the
// chain again at each level; deep hierarchies pay for every call.
Vector3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return p->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    ++changes_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    // Taking off the parent's rotation leaves the local part: a parent turned 90 degrees about Y
    // and a wanted 120 store 30. Normalizing keeps rounding errors from building up over repeated
    // turns.
    localRotation_ = (p ? p->rotation().Inverse() * q : q).Normalized();
    ++changes_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies the scales axis by axis and ignores rotations between levels, so under a rotated
// child with an unevenly scaled parent it differs from what TransformVector applies.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return position() + TransformVector(local); }

// Undoes TransformPoint: for an unrotated root at (10, 0, 0) with scale 2, world (14, 0, 0) gives
// local (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return InverseTransformVector(world - position()); }

Vector3 Transform::TransformVector(Vector3 local) const {
    // Walk up the chain applying each level's scale then rotation.
    Vector3 v = local;
    for (const Transform* t = this; t; t = t->parent()) v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
    return v;
}

// Undoes TransformVector in the opposite order: the ancestors from the root down, then this
// level's rotation, then its scale.
Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Transform* p = parent();
    Vector3 v = p ? p->InverseTransformVector(world) : world;
    return Vector3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * v);
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::Self) delta = TransformDirection(delta);
    SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes; multiplying on the left, as
    // below, turns about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self) axis = TransformDirection(axis);
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point: at (3, 0, 0) around (1, 0, 0), half a turn about Y takes
    // the offset 2 to -2 and the position to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays as it
    // was.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

uint64_t Transform::ChainChanges() const {
    const Transform* root = nullptr;
    return ChainChanges(root);
}

// Meant for comparing with an earlier sum, as the value itself has no meaning and may wrap. root
// ends as the topmost transform, which is this one when it has no parent.
uint64_t Transform::ChainChanges(const Transform*& root) const {
    // The parents' addresses count too: hung elsewhere, the same local poses make another world pose.
    uint64_t sum = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        sum += t->changes_ + reinterpret_cast<uintptr_t>(t->gameObject()->parent());
        root = t;
    }
    return sum;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children();
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(ch.size()), "GetChild: index out of range; check childCount()");
    return ch[static_cast<size_t>(index)]->transform();
}

// Each path part is matched against direct children, and the first child of that name is taken
// with no way back: if it lacks the next part the result is null, even if a later namesake has it.
// An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : cur->gameObject()->children()) {
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// An object without a parent gives 0, whatever its place among the scene's roots.
int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (GameObject* p = go->parent()) {
        auto& ch = p->children();
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i].get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    GameObject* p = go->parent();
    if (!p) return;
    // owned holds the object between the two lists. The index therefore applies to the siblings
    // without it.
    auto owned = go->DetachFromOwner();
    p->AdoptChild(std::move(owned), index);
}

void Transform::SetAsLastSibling() {
    if (GameObject* p = gameObject()->parent()) SetSiblingIndex(static_cast<int>(p->children().size()));
}

// Starts at this transform, so it counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace Engine
