// Shared by the road tests: a bare scene on a seeded random stream, hand-made segment templates, and a
// generator built on them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "game/shared/static_data.h"
#include "game/world/road_generator.h"
#include "game/world/road_scriptable_config.h"
#include "game/world/road_segment.h"
#include "tests/game/game_test.h"

namespace Korvane::RoadTest {

// Error lines logged while it lives.
class ErrorLines {
public:
    ErrorLines() {
        // The listener holds this object's address, so it has to be removed before the object goes
        // away.
        token = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            if (level == Engine::LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLines() { Engine::Log::RemoveListener(token); }
    // A copy would share the token but not the listener, and its destructor would remove the
    // original's listener.
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
    // matches every stored line.
    int Count(std::string_view part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

private:
    int token = 0;
};

class RoadFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the random choices repeat from run to run.
        Engine::Random::Global().Seed(7);
    }

    // A template with the lanes its start socket names, `rails` guard-rail children and a connection point.
    static Engine::GameObject* Piece(const std::string& name, const std::string& start, const std::string& end,
                                     float length = 25.0f, int rails = 2) {
        Engine::GameObject* root = Engine::GameObject::CreateTemplate(name);
        auto* segment = root->AddComponent<RoadSegment>();
        segment->startSocket = start;
        segment->endSocket = end;
        // The first two characters of the start socket must be digits, the lane counts on the
        // positive and negative x side. "22n" gives lanes at 0.5 and 1.5 with the flag false, then
        // at -0.5 and -1.5 with it true. The end socket adds no lanes.
        for (int i = 0; i < start[0] - '0'; ++i) segment->Lanes.emplace_back(Engine::Vector3{0.5f + i, 0, 0}, false);
        for (int i = 0; i < start[1] - '0'; ++i) segment->Lanes.emplace_back(Engine::Vector3{-0.5f - i, 0, 0}, true);
        for (int i = 0; i < rails; ++i) {
            Engine::GameObject* rail = Engine::GameObject::CreateTemplate("Rail " + std::to_string(i));
            rail->SetParent(root, false);
            segment->guardRails.emplace_back(rail);
        }
        Engine::GameObject* point = Engine::GameObject::CreateTemplate("Connection Point");
        point->SetParent(root, false);
        // The distance of this child from the root is what gives the piece its length.
        point->transform()->SetLocalPosition({0, 0, length});
        segment->connectionPoint = point->transform();
        return root;
    }

    static std::shared_ptr<RoadScriptableConfig> Config(const std::vector<Engine::GameObject*>& templates) {
        auto config = std::make_shared<RoadScriptableConfig>();
        for (auto* t : templates) config->templates.emplace_back(t);
        return config;
    }

    // Selects the set and makes the generator at `z`; it wakes at once, as in a running scene.
    static RoadGenerator* Generator(std::shared_ptr<RoadScriptableConfig> config, float z = 0.0f, int drawDistance = 20,
                                    int laneChanging = 5) {
        // The set must be selected before the component is added, because the generator wakes
        // inside AddComponent.
        StaticData::SetRoadConfig(std::move(config));
        Engine::GameObject* go = Engine::GameObject::Create("RoadGenerator");
        go->transform()->SetPosition({0, 0, z});
        auto* generator = go->AddComponent<RoadGenerator>();
        // These two are assigned after waking, so whatever the generator does as it wakes sees its
        // own defaults, not the arguments.
        generator->drawDistance = drawDistance;
        generator->laneChanging = laneChanging;
        return generator;
    }

    static float StartZ(const Engine::Ref<RoadSegment>& segment) { return segment->transform()->position().z; }
    // Holds for pieces that run straight along z: one starting at 50 with length 25 ends at 75.
    static float EndZ(const Engine::Ref<RoadSegment>& segment) { return StartZ(segment) + segment->SegmentLength(); }
};

}  // namespace Korvane::RoadTest
