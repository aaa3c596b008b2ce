#!/usr/bin/env bash
# Runs scripts/check-layers over small trees, each with one kind of fault, and checks its verdict and the
# file and line it names.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with the layers "engine / shared / vehicle / hud", one file per folder, plus the case's own lines.
tree() {
    local dir="$work/$1"
    mkdir -p "$dir/scripts" "$dir/engine/core" "$dir/game/shared" "$dir/game/vehicle" "$dir/game/hud"
    printf '# lowest first\nengine\nshared\nvehicle\nhud\n' > "$dir/scripts/layers"
    printf '#pragma once\n' > "$dir/engine/core/object.h"
    printf '#include "engine/core/object.h"\n' > "$dir/game/shared/types.h"
    printf '#include "game/shared/types.h"\n' > "$dir/game/vehicle/car.h"
    printf '#include "game/vehicle/car.h"\n#include "game/shared/types.h"\n' > "$dir/game/hud/dial.cpp"
    echo "$dir"
}

# expect NAME STATUS TEXT: the check over the tree NAME exits with STATUS and prints TEXT.
expect() {
    local out status
    out="$("$check" --root "$work/$1" 2>&1)"
    status=$?
    if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL $1: wanted status $2 and '$3', got status $status:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

tree clean >/dev/null
expect clean 0 "every include follows scripts/layers"

d="$(tree upward)"
printf '#include "game/shared/types.h"\n#include "game/hud/dial.h"\n' > "$d/game/vehicle/car.cpp"
expect upward 1 "game/vehicle/car.cpp:2: vehicle includes game/hud/dial.h, which is in a higher layer"

d="$(tree loop)"
printf 'engine\nshared\nvehicle hud\n' > "$d/scripts/layers"
printf '#include "game/hud/dial.h"\n' > "$d/game/vehicle/car.cpp"
expect loop 1 "vehicle includes hud, and hud includes vehicle back"

d="$(tree named)"
printf '// Korvane Drive\n' > "$d/engine/core/title.h"
expect named 1 "engine/core/title.h:1: engine code names the game"

d="$(tree unlisted)"
mkdir -p "$d/game/garage" && printf '#pragma once\n' > "$d/game/garage/shop.h"
expect unlisted 1 "game/garage/shop.h: folder 'garage' is not listed in scripts/layers"

[ "$failures" -eq 0 ] && echo "check-layers: every case gave the expected verdict"
exit "$failures"
