/*
 * Runs a Box2D world beside the scene: each step copies moved transforms in, advances the
 * simulation, writes poses back and reports contact changes. Registering a collider just queues
 * it; Sync later makes its fixture on the nearest registered body, or on a static body of its own.
 * Poses cached in the components tell moves made by code from those made by the simulation. The
 * touching pairs of the previous step are compared with the new ones to find enters and exits.
 */
#include "engine/physics2d/physics2d_world.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/send_to_behaviours.h"
#include "engine/math/quaternion.h"

namespace Engine::detail {
namespace {

// Deliberately not a static owner: objects freed by static destructors at exit must still find a live world.
Physics2DWorld* instance = nullptr;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDegrees = 57.29577951308232f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The angle about z of the transform's x axis, in radians: the whole of a 2D object's rotation.
float PlaneAngle(const Transform* t) {
    Vector3 right = t->rotation() * Vector3{1, 0, 0};
    return std::atan2(right.y, right.x);
}

Vector2 PlaneScale(const Transform* t) {
    // Signs are dropped, so a mirrored object with scale (-2, 1) is built like one with (2, 1).
    Vector3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

Vector2 Rotate(Vector2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The collider's offset point and angle in the frame of `frame` (a body's transform), or in the world.
void PoseIn(const Collider2D* c, const Transform* frame, Vector2& position, float& angle) {
    const Transform* t = c->transform();
    // TransformPoint has already applied the scale, and only the frame's position and rotation are
    // undone below, so the result stays in world units, as a Box2D body expects.
    Vector3 world = t->TransformPoint({c->offset().x, c->offset().y, 0});
    position = {world.x, world.y};
    angle = PlaneAngle(t);
    if (!frame) return;
    Vector3 origin = frame->position();
    float frameAngle = PlaneAngle(frame);
    // With the frame at (2, 0) turned 90 degrees, a world point (2, 3) becomes (0, 3) after the
    // subtraction and (3, 0) after the turn back.
    position = Rotate(position - Vector2{origin.x, origin.y}, -frameAngle);
    angle -= frameAngle;
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        // Static leaves the switch, so a value outside the enum also ends up as a static body.
        case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

// Reverses the cast in BuildFixture, which stores the collider's address in the fixture's user
// data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }


}  // namespace

Physics2DWorld& Physics2DWorld::Get() {
    if (!instance) {
        instance = new Physics2DWorld();
        // The world can be made again after DestroyInstance; the static flag keeps the shutdown
        // hook from being added a second time, while the physics hook is set anew for each world.
        static bool shutdownHooked = false;
        if (!shutdownHooked) {
            shutdownHooked = true;
            Runtime::AddShutdownHook([] { DestroyInstance(); });
        }
        Runtime::SetPhysicsHook(Runtime::PhysicsSlot::World2D, [](float dt) {
            if (instance) instance->Step(dt);
        });
    }
    return *instance;
}

Physics2DWorld* Physics2DWorld::Instance() { return instance; }

void Physics2DWorld::DestroyInstance() {
    if (!instance) return;
    Physics2DWorld* world = instance;
    // Cleared before the delete, so Instance() already returns null while the destructor runs and
    // a step arriving then finds no world.
    instance = nullptr;
    delete world;
    Runtime::SetPhysicsHook(Runtime::PhysicsSlot::World2D, nullptr);
}

Physics2DWorld::Physics2DWorld() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}

Physics2DWorld::~Physics2DWorld() {
    while (!colliders_.empty()) Unregister(colliders_.back());
    while (!bodies_.empty()) Unregister(bodies_.back());
}

Vector2 Physics2DWorld::gravity() const { return FromB2(world_->GetGravity()); }
void Physics2DWorld::SetGravity(Vector2 g) {
    world_->SetGravity(ToB2(g));
    // Box2D does not move sleeping bodies, so a resting one would ignore the new gravity until
    // something else woke it.
    for (Rigidbody2D* rb : bodies_) rb->body_->SetAwake(true);
}

Physics2DStats Physics2DWorld::Stats() const {
    return {static_cast<int>(bodies_.size()), static_cast<int>(colliders_.size()), static_cast<int>(touching_.size()), steps_};
}

// Registration --------------------------------------------------------------------------------------------

template <class T>
void Physics2DWorld::SwapRemove(std::vector<T*>& list, T* item) {
    // Removes in constant time by moving the last item into the gap, so list order is not kept.
    // Removing B from [A, B, C, D] leaves [A, D, C] and gives D index 1.
    int index = item->worldIndex_;
    ENGINE_ASSERT(index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)] == item,
                  "Physics2DWorld: the object is not where its world index says; it was removed twice or never added");
    list[static_cast<size_t>(index)] = list.back();
    list[static_cast<size_t>(index)]->worldIndex_ = index;
    list.pop_back();
    // Written last because the item may itself be the last element, in which case the line that
    // renumbers the moved item has just set its index again.
    item->worldIndex_ = -1;
}

void Physics2DWorld::Register(Rigidbody2D* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    const Transform* t = rb->transform();
    b2BodyDef def;
    def.type = ToB2(rb->bodyType_);
    Vector3 p = t->position();
    def.position.Set(p.x, p.y);
    def.angle = PlaneAngle(t);
    def.gravityScale = rb->gravityScale_;
    def.linearVelocity = ToB2(rb->pendingVelocity_);
    // Rigidbody2D holds angular velocity in degrees per second and Box2D takes radians: 180
    // becomes about 3.14.
    def.angularVelocity = rb->pendingAngularVelocity_ / kDegrees;
    rb->body_ = world_->CreateBody(&def);
    // The cache starts at the pose the body was created with, so the next SyncBody sees no move
    // unless code changes the transform in between.
    rb->lastPosition_ = {p.x, p.y};
    rb->lastAngle_ = def.angle;
    // Colliders below, static until now, move over to this body.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) c->shapeDirty_ = true;
}

void Physics2DWorld::Unregister(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    // Fixtures go before the body, because DestroyBody frees those still attached and the
    // colliders would keep dangling pointers. Being dirty, these colliders are rebuilt at the next
    // Sync on another registered body up the hierarchy, or as static geometry.
    for (Collider2D* c : colliders_)
        if (c->rigidbody_ == rb) {
            ReleaseFixture(c);
            c->shapeDirty_ = true;
        }
    // Saved before the body is destroyed; Register passes both velocities to the new body, so one
    // that leaves and rejoins the world carries on moving.
    rb->pendingVelocity_ = FromB2(rb->body_->GetLinearVelocity());
    rb->pendingAngularVelocity_ = rb->body_->GetAngularVelocity() * kDegrees;
    world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    SwapRemove(bodies_, rb);
    rb->registered_ = false;
}

void Physics2DWorld::Register(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    // No fixture exists until the next Sync, so code that walks colliders_ must allow for a null
    // fixture_.
    c->shapeDirty_ = true;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void Physics2DWorld::Unregister(Collider2D* c) {
    if (!c->registered_) return;
    ReleaseFixture(c);
    SwapRemove(colliders_, c);
    c->registered_ = false;
}

// Unlike attachedRigidbody, this passes over bodies that are not registered, so a returned body
// has a live body_. A collider under an unregistered body may thus belong to one further up.
Rigidbody2D* Physics2DWorld::FindBody(const Collider2D* c) {
    for (GameObject* g = c->gameObject(); g; g = g->parent())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>(); rb && rb->registered_) return rb;
    return nullptr;
}

void Physics2DWorld::ReleaseFixture(Collider2D* c) {
    // The fixture is destroyed before ownBody_, since destroying the body first would free the
    // fixture as well. All three pointers are cleared, so a second call does nothing.
    if (c->fixture_) c->fixture_->GetBody()->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
    if (c->ownBody_) world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
}

void Physics2DWorld::BuildFixture(Collider2D* c) {
    ReleaseFixture(c);
    Rigidbody2D* rb = FindBody(c);
    b2Body* body = nullptr;
    Vector2 position;
    float angle = 0;
    if (rb) {
        PoseIn(c, rb->transform(), position, angle);
        body = rb->body_;
    } else {
        // A body of its own at the collider's pose; the shape sits at its origin.
        Vector2 worldPosition;
        float worldAngle = 0;
        // Here the collider's own pose goes into the body and the shape stays centred on it, so
        // SyncOwnBody can follow a move with SetTransform and needs no rebuild.
        PoseIn(c, nullptr, worldPosition, worldAngle);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(worldPosition);
        def.angle = worldAngle;
        c->ownBody_ = body = world_->CreateBody(&def);
        c->builtOffset_ = worldPosition;
        c->builtAngle_ = worldAngle;
    }
    Vector2 scale = PlaneScale(c->transform());
    // On a Rigidbody2D the pose relative to that body is baked into the shape; on its own body the
    // shape gets a zero offset and angle.
    std::unique_ptr<b2Shape> shape = c->CreateShape(rb ? position : Vector2{}, rb ? angle : 0.0f, scale);
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = c->isTrigger_;
    def.density = rb ? rb->density_ : 0.0f;
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // CreateFixture clones the shape, so the local unique_ptr may free its copy on return.
    c->fixture_ = body->CreateFixture(&def);
    c->rigidbody_ = rb;
    if (rb) {
        // Stored in the body's frame, whereas a collider with its own body stores world values
        // above; Sync and SyncOwnBody compare against the matching kind.
        c->builtOffset_ = position;
        c->builtAngle_ = angle;
    }
    c->builtScale_ = scale;
    c->shapeDirty_ = false;
}

// Sync ----------------------------------------------------------------------------------------------------

void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    const Transform* t = rb->transform();
    Vector3 p = t->position();
    float angle = PlaneAngle(t);
    // The comparison is exact, which works because WriteBack caches what the transform returns.
    // Without this exit every body would be teleported each step, moved or not.
    if (Vector2{p.x, p.y} == rb->lastPosition_ && angle == rb->lastAngle_) return;
    rb->body_->SetTransform({p.x, p.y}, angle);
    rb->lastPosition_ = {p.x, p.y};
    rb->lastAngle_ = angle;
}

void Physics2DWorld::SyncOwnBody(Collider2D* c) {
    Vector2 position;
    float angle = 0;
    PoseIn(c, nullptr, position, angle);
    // Reached only when Sync found a fixture and no Rigidbody2D, so ownBody_ is set here.
    if (position == c->builtOffset_ && angle == c->builtAngle_) return;
    c->ownBody_->SetTransform(ToB2(position), angle);
    c->builtOffset_ = position;
    c->builtAngle_ = angle;
}

void Physics2DWorld::Sync() {
    for (Rigidbody2D* rb : bodies_) SyncBody(rb);
    for (Collider2D* c : colliders_) {
        Rigidbody2D* rb = FindBody(c);
        // The body comparison catches reparenting and bodies that joined or left the world. A
        // scale change needs a rebuild because scale is part of the shape's geometry and a Box2D
        // transform has none.
        bool rebuild = c->shapeDirty_ || !c->fixture_ || rb != c->rigidbody_ || PlaneScale(c->transform()) != c->builtScale_;
        if (!rebuild && rb) {
            // A collider moved within its body is rebuilt where it now is.
            Vector2 position;
            float angle = 0;
            PoseIn(c, rb->transform(), position, angle);
            rebuild = position != c->builtOffset_ || angle != c->builtAngle_;
        }
        if (rebuild)
            BuildFixture(c);
        else if (!rb)
            SyncOwnBody(c);
    }
}

void Physics2DWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        // A static body is not moved by the simulation, so its transform remains the source of its
        // pose.
        if (rb->bodyType_ == RigidbodyType2D::Static) continue;
        b2Vec2 p = rb->body_->GetPosition();
        float angle = rb->body_->GetAngle();
        Transform* t = rb->transform();
        // Depth is kept from the transform, but the rotation is replaced by a pure z turn, so any
        // tilt about x or y is lost.
        t->SetPositionAndRotation({p.x, p.y, t->position().z}, Quaternion::Euler(0, 0, angle * kDegrees));
        // Read back what the transform holds, so float round trips do not count as moves by code.
        Vector3 held = t->position();
        rb->lastPosition_ = {held.x, held.y};
        rb->lastAngle_ = PlaneAngle(t);
    }
}

void Physics2DWorld::Step(float dt) {
    // Sync comes first so the solver sees moves made by code. Callbacks come last, when transforms
    // hold the new poses and the loops over bodies_ and colliders_ have ended, since a callback
    // may change those lists.
    Sync();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    steps_++;
    WriteBack();
    DeliverContacts();
}

// Contacts ------------------------------------------------------------------------------------------------

void Physics2DWorld::AddPair(std::map<Key, Pair>& pairs, Collider2D* a, Collider2D* b) const {
    // Ordering by id gives a pair one key whichever side is named first: 7 and 3 become {3, 7}. A
    // fixture rebuilt between steps keeps its key too, so a rebuild alone does not read as an exit
    // and an enter.
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    Pair pair;
    pair.a = a;
    pair.b = b;
    pair.trigger = a->isTrigger_ || b->isTrigger_;
    b2Vec2 va = a->fixture_->GetBody()->GetLinearVelocity(), vb = b->fixture_->GetBody()->GetLinearVelocity();
    // Taken after the swap, so it is a's velocity minus b's; Deliver relies on that sign. Both
    // colliders need a fixture here.
    pair.relativeVelocity = FromB2(va - vb);
    pairs.emplace(Key{a->GetInstanceID(), b->GetInstanceID()}, pair);
}

std::map<Physics2DWorld::Key, Physics2DWorld::Pair> Physics2DWorld::TouchingPairs() const {
    std::map<Key, Pair> pairs;
    // Box2D lists a contact as soon as the bounding boxes overlap, so IsTouching is needed to keep
    // near misses out.
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext())
        if (contact->IsTouching() && contact->IsEnabled())
            AddPair(pairs, ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));

    // Box2D pairs only shapes where one body is dynamic; triggers between code-moved bodies are found here.
    for (Collider2D* sensor : colliders_) {
        if (!sensor->isTrigger_ || !sensor->fixture_) continue;
        const b2Fixture* fixture = sensor->fixture_;
        // Pairs with a dynamic body are already in the contact list. The rest are tested here
        // trigger by trigger against the colliders, so the cost grows with triggers times
        // colliders.
        if (fixture->GetBody()->GetType() == b2_dynamicBody) continue;
        for (Collider2D* other : colliders_) {
            if (other == sensor || !other->fixture_) continue;
            const b2Fixture* otherFixture = other->fixture_;
            // Colliders on the same body move as one and are not reported to each other.
            if (otherFixture->GetBody() == fixture->GetBody() || otherFixture->GetBody()->GetType() == b2_dynamicBody) continue;
            // Two triggers meet once, from the one with the lower id.
            if (other->isTrigger_ && other->GetInstanceID() < sensor->GetInstanceID()) continue;
            // Child index 0 is enough because box and circle shapes have a single child.
            if (b2TestOverlap(fixture->GetShape(), 0, otherFixture->GetShape(), 0, fixture->GetBody()->GetTransform(),
                              otherFixture->GetBody()->GetTransform()))
                AddPair(pairs, sensor, other);
        }
    }
    return pairs;
}

void Physics2DWorld::DeliverContacts() {
    std::map<Key, Pair> now = TouchingPairs();
    std::vector<std::pair<Pair, bool>> events;
    // If A-B and B-C touched before and B-C and C-D touch now, the events are an exit for A-B,
    // then an enter for C-D; B-C sends nothing. An exit uses the stored pair, so its velocity and
    // trigger flag date from the last step in which the two touched.
    for (const auto& [key, pair] : touching_)
        if (!now.count(key)) events.emplace_back(pair, false);
    for (const auto& [key, pair] : now)
        if (!touching_.count(key)) events.emplace_back(pair, true);
    // Replaced before any callback runs, so GetStats called from one already counts the new pairs.
    touching_ = std::move(now);
    // Collected first: callbacks may destroy or move anything.
    for (const auto& [pair, enter] : events) {
        Deliver(pair, enter, true);
        Deliver(pair, enter, false);
    }
}

void Physics2DWorld::Deliver(const Pair& pair, bool enter, bool sideA) {
    Collider2D* self = (sideA ? pair.a : pair.b).Get();
    Collider2D* other = (sideA ? pair.b : pair.a).Get();
    // A side whose collider is gone gets no call, though the other side may still get its own.
    if (!self) return;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    // The body's object is added only if it differs from the collider's, so an object holding both
    // is not told twice.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        if (pair.trigger) {
            SendToBehaviours(target, enter ? "OnTriggerEnter2D" : "OnTriggerExit2D", [&](Behaviour* b) {
                // A destroyed collider has nothing left to hand over.
                if (!other) return;
                if (enter)
                    b->OnTriggerEnter2D(other);
                else
                    b->OnTriggerExit2D(other);
            });
            continue;
        }
        SendToBehaviours(target, enter ? "OnCollisionEnter2D" : "OnCollisionExit2D", [&](Behaviour* b) {
            Collision2D collision;
            // Looked up again for each behaviour, as an earlier callback may have destroyed a
            // collider. Unlike a trigger event, a collision event is still sent then, with the
            // other side's fields null.
            collision.collider = (sideA ? pair.b : pair.a).Get();
            collision.otherCollider = (sideA ? pair.a : pair.b).Get();
            collision.rigidbody = collision.collider ? collision.collider->attachedRigidbody() : nullptr;
            collision.gameObject = collision.rigidbody ? collision.rigidbody->gameObject()
                                                       : (collision.collider ? collision.collider->gameObject() : nullptr);
            // The stored value is a minus b, so side b gets it negated: (4, 0) for a is (-4, 0)
            // for b.
            collision.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
            if (enter)
                b->OnCollisionEnter2D(collision);
            else
                b->OnCollisionExit2D(collision);
        });
    }
}

}  // namespace Engine::detail
