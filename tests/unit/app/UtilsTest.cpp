#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "app/FreshMersenneTwister.h"
#include "app/Utils.h"

namespace {

class UtilsRandom : public ::testing::Test {
  protected:
    void TearDown() override { Utils::useSystemRandom(); }
};

TEST_F(UtilsRandom, RandIntCoversItsClosedRangeAndNothingElse) {
    for (bool seeded : {false, true}) {
        if (seeded) {
            Utils::seedRandom(7);
        }
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int value = Utils::randInt(1, 4);
            ASSERT_GE(value, 1);
            ASSERT_LE(value, 4);
            seen.insert(value);
        }
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(Utils::randInt(3, 3), 3);
    }
}

// The largest 32-bit draws must not reach b: scaled by 2^-32 in single precision they round up
// to exactly 1.0, which made rand(0, 3) answer 3 and turn a new shape three times.
TEST_F(UtilsRandom, RandStaysBelowItsUpperBoundForEveryDraw) {
    struct Bounds {
        float a;
        float b;
    } bounds[] = {{0, 1}, {0, 3}, {-2, 5}, {100, 100.5f}, {1e6f, 1e6f + 1}};
    for (std::uint32_t draw : {0u, 1u, 0x7fffffffu, 0xffffff7fu, 0xffffff80u, 0xffffffffu}) {
        Utils::setRandomSource([draw] { return draw; });
        for (const Bounds& range : bounds) {
            float value = Utils::rand(range.a, range.b);
            EXPECT_GE(value, range.a) << draw;
            EXPECT_LT(value, range.b) << draw << " in [" << range.a << ", " << range.b << ")";
        }
        EXPECT_LE(static_cast<int>(Utils::rand(0, 3)), 2) << draw;
    }
    Utils::setRandomSource([] { return 0u; });
    EXPECT_EQ(Utils::rand(-1, 1), -1.0f);
}

TEST_F(UtilsRandom, ASeedRepeatsTheSameSequence) {
    auto sequence = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Utils::randInt(0, 1000)));
            values.push_back(Utils::rand(0, 1));
        }
        return values;
    };
    Utils::seedRandom(42);
    std::vector<float> first = sequence();
    Utils::seedRandom(42);
    EXPECT_EQ(sequence(), first);
    Utils::seedRandom(43);
    EXPECT_NE(sequence(), first);
}

TEST(UtilsIndex, CellsAndIndexesConvertBothWays) {
    Point board(6, 6);
    EXPECT_EQ(Utils::convertMatrixIndexToVectorIndex({2, 5}, board), 17);
    EXPECT_EQ(Utils::convertMatrixIndexToVectorIndex({1, 4}, board), 10);
    EXPECT_EQ(Utils::convertVectorIndexToMatrixIndex(35, board), Point(5, 5));
    EXPECT_EQ(Utils::convertVectorIndexToMatrixIndex(6, board), Point(1, 0));
    EXPECT_EQ(Utils::convertVectorIndexToMatrixIndex(10, board), Point(1, 4));
    for (int index = 0; index < 36; ++index) {
        EXPECT_EQ(Utils::convertMatrixIndexToVectorIndex(
                      Utils::convertVectorIndexToMatrixIndex(index, board), board),
                  index);
    }
    struct Case {
        int index;
        bool valid;
    } cases[] = {{-1, false}, {0, true}, {35, true}, {36, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::isValidVectorIndex(c.index, 36), c.valid) << c.index;
    }
}

TEST(UtilsIndex, ScreenPositionToCell) {
    engine::Rect board(0, 100, 450, 450);
    // A board that is wider than tall shows a row/column mix-up.
    engine::Rect wide(50, 0, 300, 150);
    struct Case {
        engine::Rect rect;
        float step;
        Point point;
        Point cell;
    } cases[] = {
        {board, 75, {10, 545}, {0, 0}}, {board, 75, {449, 101}, {5, 5}},
        {board, 75, {10, 550}, {0, 0}}, {board, 75, {-5, 545}, {0, -1}},
        {board, 75, {80, 470}, {1, 1}}, {wide, 50, {349, 149}, {0, 5}},
        {wide, 50, {51, 1}, {2, 0}},    {wide, 50, {130, 60}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::getIndexCoordinateOfPointOnRect(c.point, c.rect, c.step), c.cell)
            << c.point.x << "," << c.point.y;
    }
}

TEST(UtilsText, SplitKeepsInnerEmptyPiecesButNoTrailingOne) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1,,2", {"1", "", "2"}}, {"1,2,", {"1", "2"}}, {",", {""}}, {"", {}},
        {",a", {"", "a"}},        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::split(c.text, ','), c.pieces) << c.text;
    }
    std::vector<std::string> items{"kept"};
    EXPECT_EQ(Utils::split("x_y", '_', items), (std::vector<std::string>{"kept", "x", "y"}));
    EXPECT_EQ(items.size(), 3u);
}

TEST(UtilsText, JoinWritesElementsBetweenSeparators) {
    std::vector<int> none;
    std::vector<int> numbers{1, 22, -3};
    std::vector<std::string> words{"a", "", "b"};
    EXPECT_EQ(Utils::join(none.begin(), none.end(), ","), "");
    EXPECT_EQ(Utils::join(numbers.begin(), numbers.end(), ","), "1,22,-3");
    EXPECT_EQ(Utils::join(words.begin(), words.end(), ", "), "a, , b");
}

TEST(UtilsGeometry, LinesDirectionsAndAngles) {
    EXPECT_EQ(Utils::linearEquation({1, 3}, {3, 7}), Point(2, 1));
    EXPECT_EQ(Utils::vectorDirection({1, 3}, {4, -1}), Point(3, -4));
    struct Case {
        Point a;
        Point b;
        float degrees;
    } cases[] = {
        {{1, 0}, {0, 1}, 90},   {{0, 1}, {1, 0}, -90}, {{2, 2}, {2, 2}, 0},
        {{1, 0}, {-1, 0}, 180}, {{3, 0}, {1, 1}, 45},  {{0, 0}, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Utils::getAngleBetweenVectors(c.a, c.b), c.degrees, 1e-3f)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
    EXPECT_EQ(Utils::getAngleBetweenVectors({2, 2}, {2, 2}), 0.0f);
}

}  // namespace

namespace {

TEST(FreshMersenneTwister, GivesTheStandardSequenceBeyondItsLazyPart) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 20261223u, 0xffffffffu}) {
        FreshMersenneTwister fresh(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 1300; ++i) {
            ASSERT_EQ(fresh(), standard()) << "seed " << seed << ", output " << i;
        }
    }
}

}  // namespace
