// The endless road of the race scene: a window of segments laid end to end along +z, refilled ahead of the
// car as it drives. The race controller brings it up and hands it the car's progress.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/world/road_interfaces.h"
#include "game/world/road_segment.h"

namespace Korvane {

class RoadGenerator final : public Engine::Behaviour {
    ENGINE_COMPONENT(RoadGenerator)
public:
    static RoadGenerator* Instance() { return instance.Get(); }

    // Scene-set.
    int drawDistance = 20;
    // Fraction of the window, from its oldest end, that shows guard rails.
    float guardRailsCoverage = 0.5f;
    // Plain pieces that must lie between two lane-change pieces.
    int laneChanging = 5;

    // Once per race, after the traffic spawner and the terrain.
    void InitializeRoad();
    // Every physics step: the metres the car covered since the last one. Recycles at most one segment.
    void UpdateSystem(float amount);

    // The window: oldest (behind the car) first.
    const std::vector<Engine::Ref<RoadSegment>>& Segments() const { return segments; }
    RoadSegment* LastSegment() const { return segments.empty() ? nullptr : segments.back().Get(); }
    // The selected segment set, copied when the generator is created; null for a race without the picker.
    const std::shared_ptr<const IRoadConfig>& RoadConfig() const { return roadConfig; }
    // The car's progress measured from the start of the oldest segment.
    float LocalDistanceTraveled() const { return localDistanceTraveled; }
    int OpposingLaneChangeCooldown() const { return opposingLaneChangeCooldown; }
    // Templates by start socket, in template order.
    const std::map<std::string, std::vector<Engine::Ref<RoadSegment>>>& SocketSegmentTemplates() const {
        return socketSegmentTemplates;
    }

    // Segments recycled since the road was last initialised (the run report's "segmentsRecycled").
    static int SegmentsRecycled() { return segmentsRecycled; }

    void Awake() override;

private:
    void LoadTemplates();
    void ApplyFog() const;
    // Throws when no template starts with the wanted socket.
    void AppendSegment();
    const RoadSegment* PickTemplate(const std::string& socket);
    void RecycleOldest();
    void ReportContentError(const std::string& what);

    static inline Engine::Ref<RoadGenerator> instance;
    static inline int segmentsRecycled = 0;

    std::vector<Engine::Ref<RoadSegment>> segments;
    std::shared_ptr<const IRoadConfig> roadConfig;
    std::map<std::string, std::vector<Engine::Ref<RoadSegment>>> socketSegmentTemplates;
    // The plain pieces of each group, so a running cooldown picks among them directly instead of redrawing.
    std::map<std::string, std::vector<Engine::Ref<RoadSegment>>> socketPlainTemplates;
    std::set<std::string> reportedContentErrors;
    int opposingLaneChangeCooldown = 0;
    float localDistanceTraveled = 0.0f;
};

}  // namespace Korvane
