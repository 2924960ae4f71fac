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
        const engine::Size size = WindowFit::lockedSize(kDesign, c.before, c.now);
        EXPECT_EQ(size.width, c.expected.width) << c.now.width << "x" << c.now.height;
        EXPECT_EQ(size.height, c.expected.height) << c.now.width << "x" << c.now.height;
    }
}
