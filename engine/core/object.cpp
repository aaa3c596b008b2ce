/*
 * Gives each object a fresh instance id and a shared token whose pointer is cleared on
 * destruction, and passes destroy requests for living objects to Runtime.
 */
#include "engine/core/object.h"

#include "engine/core/runtime.h"

namespace Engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), token_(std::make_shared<detail::ObjectToken>()) {
    token_->object = this;
}

// Sharing the token would tie the copy's lifetime to the original's.
Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() { token_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    Runtime::RequestDestroy(object, delay);
}

}  // namespace Engine
