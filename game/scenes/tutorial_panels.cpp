#include "game/scenes/tutorial_panels.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/content/assets_folder.h"
#include "game/scoring/tutorial_controller.h"

namespace Korvane {
namespace {

constexpr const char* kTextsFile = "tutorial.json";

Engine::GameObject* Child(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, &scene);
    go->SetParent(parent, false);
    return go;
}

void AddText(Engine::GameObject* go, const std::string& text, float fontSize) {
    auto* label = go->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
}

// Texts of one step; empty (with the fault logged once) when the file or the step is unusable.
struct StepTexts {
    std::string title, text, button;
};

StepTexts ReadStep(const nlohmann::json* steps, const std::string& stepKey) {
    StepTexts out;
    if (!steps) return out;
    const auto it = steps->find(stepKey);
    if (it == steps->end() || !it->is_object()) {
        Engine::Log::Error(std::string("Designer data ") + kTextsFile + " has no step '" + stepKey + "'");
        return out;
    }
    for (auto [key, field] : {std::pair{"title", &out.title}, {"text", &out.text}, {"button", &out.button}}) {
        const auto value = it->find(key);
        if (value != it->end() && value->is_string())
            *field = value->get<std::string>();
        else
            Engine::Log::Error(std::string("Designer data ") + kTextsFile + ": step '" + stepKey + "' needs a text '" + key + "'");
    }
    return out;
}

Engine::GameObject* BuildPanel(Engine::Scene& scene, Engine::GameObject* root, const std::string& name,
                               const StepTexts& texts, TutorialController* tutorial) {
    Engine::GameObject* panel = Child(scene, name, root);
    AddText(Child(scene, "Title", panel), texts.title, 56);
    AddText(Child(scene, "Text", panel), texts.text, 40);
    Engine::GameObject* ok = Child(scene, "OkButton", panel);
    auto* button = ok->AddComponent<Engine::Button>();
    AddText(ok, texts.button, 44);
    button->onClick.Subscribe([target = Engine::Ref<TutorialController>(tutorial)] {
        if (auto* t = target.Get()) t->Next();
    });
    return panel;
}

}  // namespace

TutorialController* BuildTutorial(Engine::Scene& scene, Engine::GameObject* ui) {
    nlohmann::json document;
    const nlohmann::json* steps = nullptr;
    if (LoadAssetJson(kTextsFile, document)) {
        if (document.is_object() && document.contains("steps") && document["steps"].is_object())
            steps = &document["steps"];
        else
            Engine::Log::Error(std::string("Designer data ") + kTextsFile + " needs an object 'steps'");
    }

    // The controller stays active while the panels it hides are off.
    auto* tutorial = Engine::GameObject::Create("TutorialController", &scene)->AddComponent<TutorialController>();
    Engine::GameObject* root = Child(scene, "Tutorial", ui);
    tutorial->tutorialContent = root;
    tutorial->blackScreen = Child(scene, "BlackScreen", root);
    tutorial->gasStepContent = BuildPanel(scene, root, "GasPanel", ReadStep(steps, "gas"), tutorial);
    tutorial->perfectStartStepContent = BuildPanel(scene, root, "PerfectStartPanel", ReadStep(steps, "perfectStart"), tutorial);
    tutorial->perfectGearUpStepContent = BuildPanel(scene, root, "PerfectGearUpPanel", ReadStep(steps, "perfectGearUp"), tutorial);
    return tutorial;
}

}  // namespace Korvane
