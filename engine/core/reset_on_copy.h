// Run-time state of a component. A copy starts from a default-made state instead of the original's, so
// the component's own copy constructor can stay the default one and copy every designer-set field.
#pragma once

namespace Engine {

template <class State>
struct ResetOnCopy : State {
    ResetOnCopy() = default;
    ResetOnCopy(const ResetOnCopy&) : State() {}
    ResetOnCopy& operator=(const ResetOnCopy&) {
        static_cast<State&>(*this) = State();
        return *this;
    }
};

}  // namespace Engine
