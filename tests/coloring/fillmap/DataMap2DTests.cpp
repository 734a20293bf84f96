/*
 * Checks that DataMap2D indexes the caller's array as x + y x width without copying it, and that
 * Check tests the map's bounds while element access refuses only indices outside the array.
 */
#include <array>
#include <stdexcept>

#include <gtest/gtest.h>

#include "coloring/fillmap/DataMap2D.h"
#include "engine/math/Color.h"

using Tavo::Game::Coloring::Core::DataMap2D;

TEST(DataMap2D, ReachesRowByRowFromTheBottomAndChecksOnlyTheArrayItself) {
    std::array<Engine::Color32, 6> pixels{};
    DataMap2D<Engine::Color32> map(pixels, 3, 2);
    EXPECT_EQ(map.Width(), 3);
    EXPECT_EQ(map.Height(), 2);
    map(2, 1) = {1, 2, 3, 4};
    EXPECT_EQ(pixels[5].a, 4);  // 2 + 1 x 3
    map[Engine::Vector2Int(1, 0)].r = 9;
    EXPECT_EQ(pixels[1].r, 9);
    map[{0, 0}].g = 7;  // a view: the caller's array changes
    EXPECT_EQ(pixels[0].g, 7);

    EXPECT_TRUE(map.Check(0, 0));
    EXPECT_TRUE(map.Check(Engine::Vector2Int(2, 1)));
    EXPECT_FALSE(map.Check(3, 0));
    EXPECT_FALSE(map.Check(0, 2));
    EXPECT_FALSE(map.Check(-1, 0));
    EXPECT_EQ(&map(3, 0), &pixels[3]);  // outside the map but inside the array: the next row
    // 0 + 2 x 3 = 6 is one past the last of the six entries, and -1 lies before the first.
    EXPECT_THROW(map(0, 2), std::out_of_range);
    EXPECT_THROW(map(-1, 0), std::out_of_range);
}
