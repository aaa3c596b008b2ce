#include "game/cameras/object_rotate.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace Korvane {

void ObjectRotate::Start() { rotationTarget = {0.0f, 0.0f}; }

void ObjectRotate::Update() {
    tracker.Update([this](Engine::Vector2 p, Engine::Vector2 q) {
        // Window pixels grow downwards: the vertical part turns so a move counts as it would with y up.
        rotationTarget += Engine::Vector2{p.x - q.x, q.y - p.y} * rotationSpeed;
        if (useBounds) rotationTarget.y = std::clamp(rotationTarget.y, minRotation, maxRotation);
    });
    Engine::Transform* own = transform();
    const Engine::Quaternion wanted = Engine::Quaternion::Euler(own->eulerAngles().x, rotationTarget.x, rotationTarget.y);
    own->SetRotation(Engine::Quaternion::Lerp(own->rotation(), wanted, Engine::Mathf::Clamp01(Engine::Time::deltaTime() * smoothnessDamping)));
}

}  // namespace Korvane
