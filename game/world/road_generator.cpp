/*
 * Keeps a moving window of road pieces, each new one joined to the end of the last. Awake loads
 * the templates and groups them by start socket, InitializeRoad lays drawDistance pieces, and
 * UpdateSystem takes the distance travelled and, once the second piece has been passed, drops the
 * oldest and appends another. PickTemplate matches sockets and spaces out lane changes. It throws
 * when no piece fits, and InitializeRoad and UpdateSystem catch that and log it. Templates must be
 * loaded before the road is built.
 */
#include "game/world/road_generator.h"

#include <cctype>
#include <exception>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "game/flow/static_data.h"
#include "game/world/environment_generator.h"
#include "game/world/terrain_generator.h"

namespace Korvane {

namespace {

constexpr const char* kFirstSocket = "22n";

bool IsCityTerrain(TerrainType terrain) { return terrain == TerrainType::cityNight || terrain == TerrainType::cityDay; }

// The size is tested first so that a short socket is not indexed; "22n" passes, "2n" does not. The
// casts matter because isdigit is undefined for negative char values.
bool HasLaneDigits(const std::string& socket) {
    return socket.size() >= 2 && std::isdigit(static_cast<unsigned char>(socket[0])) &&
           std::isdigit(static_cast<unsigned char>(socket[1]));
}

}  // namespace

void RoadGenerator::Awake() {
    instance = this;
    RoadSegment::IgnoreSurfaceCollisions();
    RoadSegment::KeepBarriersForThePlayer();
    roadConfig = StaticData::RoadConfig();
    LoadTemplates();
    ApplyFog();
}

void RoadGenerator::LoadTemplates() {
    std::vector<Engine::GameObject*> templates;
    if (roadConfig) {
        for (const auto& templ : roadConfig->Templates())
            if (templ) templates.push_back(templ.Get());
    } else {
        const TerrainGenerator* terrain = TerrainGenerator::Instance();
        const bool city = terrain && IsCityTerrain(terrain->terrainType);
        templates = Engine::Resources::LoadAll(city ? StaticData::segmentsPathCity : StaticData::segmentsPath);
    }

    socketSegmentTemplates.clear();
    socketPlainTemplates.clear();
    for (Engine::GameObject* templ : templates) {
        RoadSegment* segment = templ->GetComponent<RoadSegment>();
        if (!segment) {
            ReportContentError("template \"" + templ->name() + "\" has no RoadSegment; it is left out");
            continue;
        }
        for (const std::string* socket : {&segment->startSocket, &segment->endSocket})
            if (!HasLaneDigits(*socket))
                ReportContentError("socket \"" + *socket + "\" of \"" + templ->name() +
                                   "\" must start with two digits (same-direction and oncoming lanes)");
        if (!segment->ConnectionPoint())
            ReportContentError("template \"" + templ->name() + "\" has no connection point; the next piece overlaps it");
        // Plain pieces go into both groups. Bad sockets and missing connection points are reported
        // above but do not keep a piece out.
        socketSegmentTemplates[segment->StartSocket()].emplace_back(segment);
        if (segment->IsPlain()) socketPlainTemplates[segment->StartSocket()].emplace_back(segment);
    }
}

void RoadGenerator::ApplyFog() const {
    const auto& setup = StaticData::RoadSetup();
    if (!setup) return;
    Engine::RenderSettings::SetFog(true);
    Engine::RenderSettings::SetFogMode(Engine::FogMode::Linear);
    Engine::RenderSettings::SetFogColor(setup->FogColor());
    Engine::RenderSettings::SetFogStartDistance(setup->FogStart());
    Engine::RenderSettings::SetFogEndDistance(setup->FogEnd());
}

void RoadGenerator::InitializeRoad() {
    segmentsRecycled = 0;
    // Distance is measured from the start of the oldest piece: a generator at z = -50 begins with
    // 50 already travelled.
    localDistanceTraveled = -transform()->position().z;
    try {
        // A throw ends the loop and leaves the pieces laid so far in place.
        for (int i = 0; i < drawDistance; ++i) AppendSegment();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Road init failed with error: ") + e.what());
    }
}

void RoadGenerator::UpdateSystem(float amount) {
    localDistanceTraveled += amount;
    if (segments.size() < 2) return;
    const RoadSegment* oldest = segments[0].Get();
    const RoadSegment* second = segments[1].Get();
    if (!oldest || !second) {
        std::erase_if(segments, [](const Engine::Ref<RoadSegment>& s) { return !s; });
        return;
    }
    // The oldest goes once the second has been passed as well, so one passed piece stays behind.
    // With lengths 100 and 80 that happens at 180, and RecycleOldest leaves 80, now counted from
    // the second's start.
    if (localDistanceTraveled < oldest->SegmentLength() + second->SegmentLength()) return;
    try {
        RecycleOldest();
    } catch (const std::exception& e) {
        // The window shrinks by one; the race goes on.
        ReportContentError(e.what());
    }
}

void RoadGenerator::RecycleOldest() {
    RoadSegment* oldest = segments[0].Get();
    localDistanceTraveled -= oldest->SegmentLength();
    segments[1]->SetPreviousSegment(nullptr);
    if (Engine::ParticleSystem* ps = oldest->AttachedPS()) ps->gameObject()->SetActive(false);
    Engine::Object::Destroy(oldest->gameObject());
    segments.erase(segments.begin());
    ++segmentsRecycled;

    // May throw. The oldest piece is already unlinked and its length subtracted, so the list and
    // the distance still agree.
    AppendSegment();

    // The piece that has just moved to the edge of the covered stretch gets its rails. With
    // drawDistance 10 and coverage 0.5, k is 4, the fifth piece.
    const int k = static_cast<int>(guardRailsCoverage * static_cast<float>(drawDistance)) - 1;
    if (k >= 0 && k < static_cast<int>(segments.size()))
        if (RoadSegment* segment = segments[static_cast<size_t>(k)].Get()) segment->SetGuardRailsEnabled(true);
}

const RoadSegment* RoadGenerator::PickTemplate(const std::string& socket) {
    auto group = socketSegmentTemplates.find(socket);
    if (group == socketSegmentTemplates.end() || group->second.empty())
        throw std::runtime_error("no road segment starts with socket \"" + socket + "\"");
    const auto& all = group->second;
    auto& random = Engine::Random::Global();

    const RoadSegment* pick = nullptr;
    // The counter holds plain picks since the last lane-change piece. With laneChanging at 3, such
    // a piece resets it to 0 and the next three picks come from the plain group where one exists.
    if (opposingLaneChangeCooldown >= laneChanging) {
        pick = all[static_cast<size_t>(random.Range(0, static_cast<int>(all.size())))].Get();
    } else if (auto plain = socketPlainTemplates.find(socket); plain != socketPlainTemplates.end()) {
        // Drawing from the whole group until a plain piece comes up picks each plain piece equally often.
        const auto& pieces = plain->second;
        pick = pieces[static_cast<size_t>(random.Range(0, static_cast<int>(pieces.size())))].Get();
    } else {
        ReportContentError("socket group \"" + socket +
                           "\" has no plain piece; lane-change pieces are placed before their cooldown ends");
        pick = all[static_cast<size_t>(random.Range(0, static_cast<int>(all.size())))].Get();
    }
    if (!pick) throw std::runtime_error("a segment template of socket \"" + socket + "\" was destroyed");

    if (pick->IsPlain())
        ++opposingLaneChangeCooldown;
    else
        opposingLaneChangeCooldown = 0;
    return pick;
}

void RoadGenerator::AppendSegment() {
    RoadSegment* last = LastSegment();
    // Picked before anything is created, so a throw here leaves the road unchanged. The first
    // piece must start with the fixed socket; later ones match the last piece's end.
    const RoadSegment* templ = PickTemplate(last ? last->EndSocket() : std::string(kFirstSocket));

    const Engine::Transform* anchor = transform();
    if (last) anchor = last->ConnectionPoint() ? last->ConnectionPoint() : last->transform();
    Engine::GameObject* go =
        Engine::Instantiate(templ->gameObject(), anchor->position(), anchor->rotation(), transform());
    RoadSegment* segment = go->GetComponent<RoadSegment>();

    if (last) {
        segment->SetPreviousSegment(last);
        last->SetNextSegment(segment);
    }
    segments.emplace_back(segment);

    // Covers pieces laid while the list is still short: at drawDistance 10 and coverage 0.5, the
    // first five get rails here.
    if (guardRailsCoverage * static_cast<float>(drawDistance) >= static_cast<float>(segments.size()))
        segment->SetGuardRailsEnabled(true);

    // Runs last, when the piece is positioned, linked and in the list.
    if (auto* environment = EnvironmentGenerator::Instance()) environment->Generate(segment);
}

void RoadGenerator::ReportContentError(const std::string& what) {
    // insert reports false for a message already in the set, so a repeated error is logged once.
    if (!reportedContentErrors.insert(what).second) return;
    Engine::Log::Error("Road content error: " + what);
}

}  // namespace Korvane
