#include <gtest/gtest.h>

#include "main/WindowFit.h"

namespace {

const engine::Size kDesign(750, 1334);

}  // namespace

TEST(WindowFitTest, TheFirstWindowFitsTheUsableAreaWithTheDesignAspect) {
    const struct {
        engine::Size usable;
        engine::Size expected;
    } cases[] = {
        {{1920, 1050}, {560, 997}},   // a landscape desktop: the height decides
        {{3840, 2100}, {750, 1334}},  // room to spare: never above the design size
        {{800, 3000}, {750, 1334}},  {{500, 3000}, {475, 844}},  // a narrow area: the width decides
        {{0, 0}, {750, 1334}},                                   // no usable area known
    };
    for (const auto& c : cases) {
        const engine::Size size = WindowFit::initialSize(kDesign, c.usable);
        EXPECT_EQ(size.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(size.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
    }
}

TEST(WindowFitTest, AResizedWindowKeepsTheSideThatChangedMore) {
    const struct {
        engine::Size before;
        engine::Size now;
        engine::Size expected;
    } cases[] = {
        {{375, 667}, {500, 670}, {500, 889}},    // dragged wider
        {{375, 667}, {380, 1000}, {562, 1000}},  // dragged taller
        {{375, 667}, {300, 534}, {300, 534}},    // already in shape
        {{375, 667}, {375, 300}, {169, 300}},    // only the height changed
    };
    for (const auto& c : cases) {
        const engine::Size size = WindowFit::lockedSize(kDesign, c.before, c.now, {1920, 1040});
        EXPECT_EQ(size.width, c.expected.width) << c.now.width << "x" << c.now.height;
        EXPECT_EQ(size.height, c.expected.height) << c.now.width << "x" << c.now.height;
    }
}

// Made wider than the display could hold at the design's aspect, a window takes the largest
// size of that aspect that fits the usable area.
TEST(WindowFitTest, AResizedWindowNeverOutgrowsTheUsableArea) {
    const struct {
        engine::Size before;
        engine::Size now;
        engine::Size usable;
        engine::Size expected;
    } cases[] = {
        {{561, 998}, {1200, 600}, {1920, 1040}, {584, 1040}},
        {{561, 998}, {561, 1400}, {1920, 1040}, {584, 1040}},
        {{561, 998}, {1200, 600}, {1000, 3000}, {1000, 1778}},
        {{561, 998}, {1200, 600}, {0, 0}, {1200, 2134}},  // the system cannot tell
    };
    for (const auto& c : cases) {
        const engine::Size size = WindowFit::lockedSize(kDesign, c.before, c.now, c.usable);
        EXPECT_EQ(size.width, c.expected.width) << c.now.width << "x" << c.now.height;
        EXPECT_EQ(size.height, c.expected.height) << c.now.width << "x" << c.now.height;
        EXPECT_LE(size.height, c.usable.height > 0 ? c.usable.height : size.height);
    }
}
