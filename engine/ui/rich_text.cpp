/*
 * Turns marked-up label text into a flat list of runs in one left-to-right scan. ParseRichText
 * cuts the text at each "<" and newline, gives plain stretches to Parser::AddText and the inside
 * of a tag to Parser::ApplyTag; Parser keeps the colour stack and bold depth that new runs copy.
 * StripRichText goes through the same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Parser {
    std::vector<RichTextRun> runs;
    // Open colours, innermost last. ParseRichText pushes the base colour first and a closing
    // colour tag leaves the last entry in place, so back() is valid even after stray closing tags.
    std::vector<Color> colors;
    // A count, so nested bold tags need as many closing ones before the text turns plain.
    int boldDepth = 0;
    bool baseBold = false;

    Color CurrentColor() const { return colors.back(); }
    bool Bold() const { return baseBold || boldDepth > 0; }

    void AddText(std::string_view text) {
        if (text.empty()) return;
        // Joining on equal look matters because the scan feeds pieces: "a < b" arrives as "a ",
        // "<" and " b" and leaves as one run.
        if (!runs.empty() && runs.back().kind == RichTextRun::Kind::Text && runs.back().color == CurrentColor() &&
            runs.back().bold == Bold()) {
            runs.back().text += text;
            return;
        }
        RichTextRun run;
        run.text = text;
        run.color = CurrentColor();
        run.bold = Bold();
        runs.push_back(std::move(run));
    }
    void AddBreak() {
        RichTextRun run;
        run.kind = RichTextRun::Kind::LineBreak;
        run.color = CurrentColor();
        runs.push_back(run);
    }

    // True when the tag was understood and applied.
    bool ApplyTag(std::string_view tag) {
        const std::string lower = Lower(tag);
        if (lower == "br") {
            AddBreak();
            return true;
        }
        if (lower == "b") {
            ++boldDepth;
            return true;
        }
        if (lower == "/b") {
            if (boldDepth > 0) --boldDepth;
            return true;
        }
        if (lower == "/color") {
            if (colors.size() > 1) colors.pop_back();
            return true;
        }
        if (lower.starts_with("color=")) {
            std::string value(tag.substr(6));
            // Strips one pair of matching quotes; the size test keeps a lone quote from matching
            // itself.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            Color c = CurrentColor();
            const bool ok = value.starts_with('#') ? TryParseHexColor(value, c) : TryParseColorName(value, c);
            if (!ok) return false;
            colors.push_back(c);
            return true;
        }
        if (lower.starts_with("sprite=")) {
            int index = -1;
            const std::string_view digits = tag.substr(7);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The whole value must be a non-negative int: "3x" stops early, "-1" is below 0 and an
            // empty value is an error, so such a tag stays as text.
            if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
            RichTextRun run;
            run.kind = RichTextRun::Kind::Sprite;
            run.sprite = index;
            run.color = CurrentColor();
            runs.push_back(run);
            return true;
        }
        return false;
    }
};

}  // namespace

bool TryParseColorName(std::string_view name, Color& out) {
    static const std::pair<const char*, Color> names[] = {
        {"black", Color::black()}, {"blue", Color::blue()},       {"cyan", Color::cyan()},   {"green", Color::green()},
        {"grey", Color::grey()},   {"gray", Color::gray()},       {"magenta", Color::magenta()},
        {"orange", Color(1.0f, 0.5f, 0.0f, 1.0f)}, {"red", Color::red()}, {"white", Color::white()},
        {"yellow", Color::yellow()},
    };
    const std::string lower = Lower(name);
    for (const auto& [n, c] : names)
        if (lower == n) {
            out = c;
            return true;
        }
    return false;
}

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold) {
    Parser p;
    p.colors.push_back(baseColor);
    p.baseBold = baseBold;
    size_t i = 0;
    while (i < text.size()) {
        const size_t special = text.find_first_of("<\n", i);
        if (special == std::string_view::npos) {
            p.AddText(text.substr(i));
            break;
        }
        p.AddText(text.substr(i, special - i));
        if (text[special] == '\n') {
            p.AddBreak();
            i = special + 1;
            continue;
        }
        const size_t close = text.find('>', special + 1);
        const size_t nextOpen = text.find('<', special + 1);
        // A tag must close before the next "<" opens, so a stray "<" ahead of a real tag becomes
        // text and the tag still works.
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
            p.ApplyTag(text.substr(special + 1, close - special - 1))) {
            i = close + 1;
            continue;
        }
        // Steps past the "<" alone, so the rest of an unknown tag is scanned again as ordinary
        // text.
        p.AddText("<");
        i = special + 1;
    }
    return p.runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichTextRun& run : ParseRichText(text, Color::white())) {
        if (run.kind == RichTextRun::Kind::Text) out += run.text;
        if (run.kind == RichTextRun::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace Engine
