/*
 * Parses marked-up strings into runs and compares them, flattened to one line by Describe, with
 * the expected text. A separate test covers stripping the markup.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Kind = RichTextRun::Kind;

std::string Describe(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (!out.empty()) out += " | ";
        // Going through Color32 compares colours as eight-bit channels, and the alpha is written
        // out even when opaque.
        if (r.kind == Kind::Text) out += "'" + r.text + "' " + ToHexString(Color32(r.color)) + (r.bold ? " b" : "");
        if (r.kind == Kind::Sprite) out += "sprite " + std::to_string(r.sprite);
        if (r.kind == Kind::LineBreak) out += "break";
    }
    return out;
}

}  // namespace

TEST(RichTextTest, TagsBecomeRunsAndUnknownTagsStayAsWritten) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // Colours nest, so closing blue in the last case returns to red and not to the base white. A
    // tag with an unreadable value stays as text, while a stray closing tag disappears.
    const Case cases[] = {
        {"1250 <sprite=0>", "'1250 ' #FFFFFFFF | sprite 0"},
        {"<color=#4CD964>+150</color> pts", "'+150' #4CD964FF | ' pts' #FFFFFFFF"},
        {"<color=#FF3B3080>x</color>", "'x' #FF3B3080"},
        {"<color=green>ok</color>", "'ok' #00FF00FF"},
        {"a\nb<br>c", "'a' #FFFFFFFF | break | 'b' #FFFFFFFF | break | 'c' #FFFFFFFF"},
        {"<b>Perfect</b> start", "'Perfect' #FFFFFFFF b | ' start' #FFFFFFFF"},
        {"5 < 7 <wave>hi", "'5 < 7 <wave>hi' #FFFFFFFF"},
        {"<color=nope>x", "'<color=nope>x' #FFFFFFFF"},
        {"<sprite=x>", "'<sprite=x>' #FFFFFFFF"},
        {"</color></b>plain", "'plain' #FFFFFFFF"},
        {"<color=red>a<color=blue>b</color>c</color>d", "'a' #FF0000FF | 'b' #0000FFFF | 'c' #FF0000FF | 'd' #FFFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, Color::white())), c.runs) << c.text;
}

TEST(RichTextTest, StrippingKeepsWhatAReaderSees) {
    // The sprite leaves nothing behind, but the space before it stays, which is why a blank
    // precedes the line break.
    EXPECT_EQ(StripRichText("<color=#FFC83D>1 250</color> <sprite=0>\nnext"), "1 250 \nnext");
}
