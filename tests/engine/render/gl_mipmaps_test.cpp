/*
 * Feeds HalveTexels tiny images and compares the whole returned array, so a wrong size fails as
 * well as a wrong value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl_mipmaps.h"

namespace {

using Engine::HalveTexels;

// In the 4x2 case the left block is 0, 10, 20 and 30, whose mean is 15, and the right one gives
// 400 / 4 = 100. The sum 2 in the first case makes 0.5, which rounds to 1.
TEST(HalveTexelsTest, EachTexelIsTheRoundedMeanOfTheTwoByTwoAboveIt) {
    struct Case {
        const char* name;
        int width, height, channels;
        std::vector<unsigned char> texels, expected;
    };
    const Case cases[] = {
        {"one channel, rounds half up", 2, 2, 1, {0, 1, 1, 0}, {1}},
        {"four channels kept apart", 2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
         {128, 128, 128, 255}},
        {"4x2 to 2x1", 4, 2, 1, {0, 10, 100, 200, 20, 30, 100, 0}, {15, 100}},
        // An odd column or row has no partner: it counts twice rather than reading past the edge.
        {"odd width", 3, 1, 1, {10, 20, 90}, {15}},
        {"one row stays one row", 4, 1, 1, {0, 40, 80, 80}, {20, 80}},
        {"1x1 stays", 1, 1, 1, {77}, {77}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalveTexels(c.texels.data(), c.width, c.height, c.channels), c.expected) << c.name;
}

}  // namespace
