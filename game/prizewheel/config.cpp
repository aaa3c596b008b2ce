/*
 * Keeps one shared Config, set by Awake or by a search on first use, whichever comes first.
 */
#include "game/prizewheel/config.h"

#include "engine/core/scene.h"

namespace Spinvale {

Config* Config::Instance() {
    if (!instance) instance = Engine::FindObjectOfType<Config>(true);
    return instance.Get();
}

const UITheme& Config::CurrentTheme() const {
    // Static, so the reference returned for an index out of range stays valid.
    static const UITheme none;
    if (selectedTheme < 0 || selectedTheme >= static_cast<int>(themes.size())) return none;
    return themes[static_cast<size_t>(selectedTheme)];
}

void Config::Awake() {
    if (!instance) instance = this;
}

void Config::OnDestroy() {
    // A second Config going away must not clear the one in use.
    if (instance == this) instance = nullptr;
}

}  // namespace Spinvale
