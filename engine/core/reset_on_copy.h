// Run-time state of a component (or of any object copied as designer data): a copy starts from a
// default-made state instead of the original's, so the owner's copy constructor can stay the default one
// and copy every designer-set field whole. A move carries the state along: it is the same object.
#pragma once

namespace Engine {

template <class State>
struct ResetOnCopy : State {
    ResetOnCopy() = default;
    ResetOnCopy(const ResetOnCopy&) : State() {}
    ResetOnCopy(ResetOnCopy&&) = default;
    ResetOnCopy& operator=(const ResetOnCopy&) {
        static_cast<State&>(*this) = State();
        return *this;
    }
    ResetOnCopy& operator=(ResetOnCopy&&) = default;
    ~ResetOnCopy() = default;
};

}  // namespace Engine
