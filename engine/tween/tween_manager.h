// Internal: the list of running tweens and the frame hook that drives them.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween_state.h"

namespace Engine::detail {

class TweenManager {
public:
    // Installs the runtime hook on first use. Added during the tween pass, a tween waits for the next frame.
    static void Add(std::shared_ptr<TweenState> tween);
    // The tween pass of one frame.
    static void Update();
    // Calls fn for every active tween, including ones added this frame; fn may kill or create tweens.
    static void ForEachActive(const std::function<void(TweenState&)>& fn);
    static bool AnyActive(const std::function<bool(const TweenState&)>& predicate);
    static int ActiveCount();
    // Drops every tween without callbacks and removes the hook (the runtime's shutdown).
    static void Shutdown();
};

}  // namespace Engine::detail
