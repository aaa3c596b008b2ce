// One piece of the endless road: its two sockets, its length, its lanes and its guard rails.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/world/road_lane.h"

namespace Korvane {

// A socket names the lane layout at one end of a piece: its first character is the digit of same-direction
// lanes, its second the digit of oncoming lanes ("22n": two each way). Equal sockets make a plain piece.
class RoadSegment final : public Engine::Behaviour {
    ENGINE_COMPONENT(RoadSegment)
public:
    // The layer of the road surface's collider. Cars float at a fixed height, so the surface is there for
    // queries only: it collides with no layer, or a car's sweep would snag on the seams between pieces.
    static constexpr int kSurfaceLayer = 10;
    // Keeps the surface layer out of every collision; the road generator calls it when it wakes.
    static void IgnoreSurfaceCollisions();
    // Lets the outer barriers (kRoadBarrierLayer) collide with the player's car only; called with the above.
    static void KeepBarriersForThePlayer();

    // Set in the template. Same-direction lanes come first, from the centre line outwards, then the
    // oncoming ones: a lane that ends is always the outermost of its direction.
    std::vector<RoadLane> Lanes;
    std::string startSocket = "22n";
    std::string endSocket = "22n";
    // At the far end, where the next piece begins; the piece's own origin is its near end.
    Engine::Ref<Engine::Transform> connectionPoint;
    std::vector<Engine::Ref<Engine::GameObject>> guardRails;

    const std::string& StartSocket() const { return startSocket; }
    const std::string& EndSocket() const { return endSocket; }
    bool IsPlain() const { return startSocket == endSocket; }
    Engine::Transform* ConnectionPoint() const { return connectionPoint.Get(); }
    // The connection point's local z; 0 without one.
    float SegmentLength() const;

    RoadSegment* NextSegment() const { return nextSegment.Get(); }
    void SetNextSegment(RoadSegment* segment) { nextSegment = segment; }
    RoadSegment* PreviousSegment() const { return previousSegment.Get(); }
    void SetPreviousSegment(RoadSegment* segment) { previousSegment = segment; }

    // Whether the first guard rail is active in the scene (false without rails).
    bool GuardRailsEnabled() const;
    void SetGuardRailsEnabled(bool enabled);

    // The roadside particle effect the environment attached to this piece, if any.
    Engine::ParticleSystem* AttachedPS() const { return attachedPS.Get(); }
    void SetAttachedPS(Engine::ParticleSystem* ps) { attachedPS = ps; }

    // The neighbour the world point has moved onto along z, or this piece.
    RoadSegment* CheckSegmentChange(Engine::Vector3 worldPoint);

    // A placed piece starts with its rails hidden; the generator shows them near the car.
    void Awake() override;

private:
    Engine::Ref<RoadSegment> nextSegment;
    Engine::Ref<RoadSegment> previousSegment;
    Engine::Ref<Engine::ParticleSystem> attachedPS;
};

}  // namespace Korvane
