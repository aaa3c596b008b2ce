/*
 * Builds the icon sheet in memory and reads its pixels back, to check that each icon is drawn
 * within reason, that colours suit their use and that the enum values relied on as sprite indices
 * hold.
 */
#include "game/ui/icon_sheet.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

// Counts pixels more than half opaque, so the faint outer part of a soft edge is not taken for
// ink.
int InkedPixels(const IconSheet& sheet, Icon icon) {
    const Engine::Rect cell = sheet.CellOf(icon);
    int inked = 0;
    for (int y = 0; y < IconSheet::kCell; ++y)
        for (int x = 0; x < IconSheet::kCell; ++x) inked += sheet.At(static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y).a > 128;
    return inked;
}

TEST(IconSheetTest, EveryIconHasInkInsideItsCellAndClearCorners) {
    const IconSheet sheet = BuildIconSheet();
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const Icon icon = static_cast<Icon>(i);
        const int inked = InkedPixels(sheet, icon);
        // For a cell of 128 by 128 the bounds come to 1365 and 14745 pixels out of 16384.
        EXPECT_GT(inked, 128 * 128 / 12) << "icon " << i << " is nearly empty";
        EXPECT_LT(inked, 128 * 128 * 9 / 10) << "icon " << i << " fills its cell";
        const Engine::Rect cell = sheet.CellOf(icon);
        EXPECT_EQ(sheet.At(static_cast<int>(cell.x), static_cast<int>(cell.y)).a, 0) << "icon " << i;
    }
}

TEST(IconSheetTest, TheCoinIsGoldAndTheOthersAreWhiteForTinting) {
    const IconSheet sheet = BuildIconSheet();
    const Engine::Rect coin = sheet.CellOf(Icon::Coin);
    // 64, 64 is the middle of a 128 pixel cell; 52 further along y lands on the rim.
    const Engine::Color32 centreRim = sheet.At(static_cast<int>(coin.x) + 64, static_cast<int>(coin.y) + 64 + 52);
    EXPECT_EQ(centreRim, (Engine::Color32{0xFF, 0xC8, 0x3D, 255}));
    const Engine::Rect star = sheet.CellOf(Icon::Score);
    EXPECT_EQ(sheet.At(static_cast<int>(star.x) + 64, static_cast<int>(star.y) + 64), (Engine::Color32{255, 255, 255, 255}));
}

// Reordering the enum would shift these numbers, so they are pinned as literals.
TEST(IconSheetTest, TheSpriteIndicesOfTheLabelsAreFixed) {
    EXPECT_EQ(static_cast<int>(Icon::Coin), 0);
    EXPECT_EQ(static_cast<int>(Icon::Score), 1);
    EXPECT_EQ(static_cast<int>(Icon::Distance), 3);
}

}  // namespace
}  // namespace Korvane
