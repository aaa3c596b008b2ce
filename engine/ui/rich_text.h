// The rich text labels carry: <color=#RRGGBB>, <color=#RRGGBBAA> and named colours with </color>,
// <sprite=N> inline icons, <b>...</b>, and line breaks ("\n" or <br>). A tag it does not know stays as
// written, so a stray "<" in a name is shown, not swallowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace Engine {

struct RichTextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;  // Text runs
    int sprite = -1;   // Sprite runs: the icon's index in the sheet
    Color color = Color::white();
    bool bold = false;

    bool operator==(const RichTextRun&) const = default;
};

// Runs in reading order; neighbouring text of the same look is one run.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold = false);
// The text without its tags (sprites become nothing, breaks "\n"): what a reader or a test compares.
std::string StripRichText(std::string_view text);
// Named colours the labels use: black, blue, cyan, green, grey, magenta, orange, red, white, yellow.
bool TryParseColorName(std::string_view name, Color& out);

}  // namespace Engine
