/*
 * Draws the developer window anew each frame from the live game state, and sends edits back to it.
 * InstallDebugPanel hands DrawPanel to the engine's DevPanel; DrawPanel makes sure the tuning
 * controller exists and passes it to DrawFields, which runs typed text through that controller's
 * setters. What must outlast a frame, the typed text and the refusals, lives in the static table
 * behind Fields. The traffic slider and the coins button bypass the controller.
 */
#include "game/devtools/debug_panel.h"

#include <imgui.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/app/dev_panel.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/devtools/debug_static_data_controller.h"
#include "game/profile/user_data.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

// The cheat button's label spells this amount out, so the two have to change together.
constexpr int64_t kDeveloperCoins = 50000;

// One text field per StaticData value: typed text is applied on Enter; a refusal is shown under it.
struct Field {
    // `value` is only read, for display; writing goes through `set`, so a refused text never
    // reaches the number. `text` holds 31 characters and a terminator.
    const char* label;
    float* value;
    bool (DebugStaticDataController::*set)(std::string_view);
    std::array<char, 32> text{};
    std::string refusal;
};

std::array<Field, 6>& Fields() {
    // Built on the first call and kept, since ImGui edits the same buffer frame after frame. The
    // array size must match the rows: a spare element would have null pointers, which DrawFields
    // would dereference.
    static std::array<Field, 6> fields{{
        {"Steering sensitivity", &StaticData::steeringSensitivity, &DebugStaticDataController::SteeringSensitivity, {}, {}},
        {"Steering dead zone", &StaticData::steeringDeadzone, &DebugStaticDataController::SteeringDeadzone, {}, {}},
        {"Steering max tilt", &StaticData::steeringMaxTilt, &DebugStaticDataController::SteeringMaxTilt, {}, {}},
        {"Steering linearity", &StaticData::steeringLinearity, &DebugStaticDataController::SteeringLinearity, {}, {}},
        {"Same lane spawn frequency", &StaticData::sameLaneSpawnFrequency, &DebugStaticDataController::sameLaneSpawnFrequency, {}, {}},
        {"Opposite lane spawn frequency", &StaticData::oppositeLaneSpawnFrequency, &DebugStaticDataController::oppositeLaneSpawnFrequency, {}, {}},
    }};
    return fields;
}

void DrawFields(DebugStaticDataController* controller) {
    for (Field& field : Fields()) {
        ImGui::PushID(field.label);
        // An empty buffer means nothing to show yet, so the current value is printed. Afterwards
        // the text is left alone until Enter, or typing would be overwritten each frame.
        if (field.text[0] == '\0') std::snprintf(field.text.data(), field.text.size(), "%g", *field.value);
        ImGui::SetNextItemWidth(140);
        if (ImGui::InputText(field.label, field.text.data(), field.text.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
            const bool taken = (controller->*field.set)(field.text.data());
            // Copied per field because the controller keeps one message, which the next setter
            // call replaces or clears.
            field.refusal = taken ? std::string() : controller->LastError();
            // Shows what is really stored, whichever way it went: after a refused "abc" the old
            // number returns.
            std::snprintf(field.text.data(), field.text.size(), "%g", *field.value);
        }
        // The message quotes typed text, so it goes through "%s"; a percent sign in it would
        // otherwise be read as a format.
        if (!field.refusal.empty()) ImGui::TextColored({1.0f, 0.4f, 0.3f, 1.0f}, "%s", field.refusal.c_str());
        ImGui::PopID();
    }
}

void DrawPanel() {
    if (!DebugStaticDataController::Instance()) {
        Engine::GameObject* holder = Engine::GameObject::Create("Debug Static Data");
        Engine::GameObject::DontDestroyOnLoad(holder);
        holder->AddComponent<DebugStaticDataController>();
    }
    // Read again because Awake is what sets the instance; while it is null the Tuning section is
    // left out.
    DebugStaticDataController* controller = DebugStaticDataController::Instance();
    ImGui::SetNextWindowPos({16, 16}, ImGuiCond_FirstUseEver);
    // Zero height lets the window fit its contents.
    ImGui::SetNextWindowSize({440, 0}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Developer (F1)");
    if (controller && ImGui::CollapsingHeader("Tuning", ImGuiTreeNodeFlags_DefaultOpen)) DrawFields(controller);

    if (ImGui::CollapsingHeader("Live", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (AICarsController* traffic = AICarsController::Instance()) {
            ImGui::Text("Traffic cars: %d", static_cast<int>(traffic->AICars.size()));
            ImGui::SetNextItemWidth(200);
            ImGui::SliderInt("Traffic cap", &traffic->maxCarsCount, 0, 100);
        } else {
            ImGui::TextDisabled("No traffic in this scene");
        }
        if (CarController* car = RaceState::CurrentCar()) {
            ImGui::Text("Steering input: %.3f", car->SteerInput());
            ImGui::Text("Steering output: %.3f", car->SteerFactor());
        } else {
            ImGui::TextDisabled("No car racing");
        }
    }
    Engine::DevPanel::DrawFrameProfile();
    if (ImGui::CollapsingHeader("Drawing", ImGuiTreeNodeFlags_DefaultOpen)) {
        const Engine::RenderStats stats = Engine::Renderer::lastFrame();
        ImGui::Text("Culled: %lld  Meshes: %d  Textures: %d", static_cast<long long>(stats.culled), stats.meshesOnGpu, stats.texturesOnGpu);
    }
    if (ImGui::CollapsingHeader("Cheats", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (ImGui::Button("+50,000 coins")) AddDeveloperCoins();
        ImGui::SameLine();
        ImGui::Text("Funds: %lld", static_cast<long long>(UserData::Funds()));
    }
    // ImGui wants End for every Begin, even when the window is collapsed, so nothing above may
    // return early.
    ImGui::End();
}

}  // namespace

void AddDeveloperCoins() { UserData::AddFunds(kDeveloperCoins); }

void InstallDebugPanel() { Engine::DevPanel::SetContents(DrawPanel); }

}  // namespace Korvane
