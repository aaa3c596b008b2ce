// Paints, unique paints and wheel sets from assets/tunings.json, shared by every car that lists them.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/shared/scriptable_tuning.h"
#include "game/shared/game_types.h"

namespace Korvane {

// Registers each item as "Tunings/<TuningId name>" (an ITuning asset) and each wheel set's models as
// "Wheel Models/<TuningId name> LQ" and "... HQ" templates.
void BuildTuningContent();

std::optional<TuningId> TuningIdFromName(std::string_view name);
std::string_view TuningIdName(TuningId id);
// The registered item, or null (nothing logged) when there is none.
std::shared_ptr<ITuning> FindTuning(TuningId id);

}  // namespace Korvane
