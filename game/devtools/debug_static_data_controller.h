// The tuning panel's setters: each parses a text field and writes one StaticData value. A text that is
// not a number of the field's kind is refused with a message and the value is kept.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Text;
}

namespace Korvane {

class DebugStaticDataController final : public Engine::Behaviour {
    ENGINE_COMPONENT(DebugStaticDataController)
public:
    static DebugStaticDataController* Instance() { return instance.Get(); }

    Engine::Ref<Engine::Text> steeringInputValue, steeringOutputValue, currentAICarsCountValue;

    // True when the text was taken; false, with the reason in LastError, when it was refused.
    bool SteeringSensitivity(std::string_view text);
    bool SteeringDeadzone(std::string_view text);
    bool SteeringMaxTilt(std::string_view text);
    bool SteeringLinearity(std::string_view text);
    bool sameLaneSpawnFrequency(std::string_view text);
    bool oppositeLaneSpawnFrequency(std::string_view text);
    const std::string& LastError() const { return lastError; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool SetDecimal(std::string_view text, float& value, const char* field);
    bool SetWhole(std::string_view text, float& value, const char* field);
    static inline Engine::Ref<DebugStaticDataController> instance;
    std::string lastError;
};

}  // namespace Korvane
