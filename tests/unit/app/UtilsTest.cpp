/*
 * Pins down the helpers for random numbers, board cells, text and plane geometry, and the game's
 * own Mersenne Twister. The random tests swap the source behind Utils, with a seed or with a fixed
 * draw, and compare results with known values or with the standard library; since that source is
 * shared, the fixture restores it after each test. The remaining tests are tables of inputs and
 * results that fix the conventions callers rely on, such as cells being (row, column) with row 0
 * at the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "app/FreshMersenneTwister.h"
#include "app/Utils.h"
#include "game/RandomStream.h"

namespace {

class UtilsRandom : public ::testing::Test {
  protected:
    // seedRandom() and setRandomSource() change the source for the whole process, so without this
    // a later test would go on drawing from a fixed sequence.
    void TearDown() override { Utils::useSystemRandom(); }
};

TEST_F(UtilsRandom, RandIntCoversItsClosedRangeAndNothingElse) {
    // The first round uses the system's randomness and the second a seed. With 400 draws the
    // chance of missing one of four values is below 1e-49, so the unseeded round does not fail by
    // bad luck.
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
        // A range of one value is allowed and gives that value.
        EXPECT_EQ(Utils::randInt(3, 3), 3);
    }
}

// The largest 32-bit draws must not reach b: scaled by 2^-32 in single precision they round up
// to exactly 1.0, which made rand(0, 3) answer 3 and turn a new shape three times.
// 32-bit draws of a seeded MT19937, as the standard library's distribution would take them.
struct SeededDraws {
    using result_type = std::uint32_t;
    // The distribution reads these bounds to decide how to map draws, so they must state the full
    // 32-bit range that the operator delivers.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    // The result type of std::mt19937 may be wider than 32 bits on some platforms. Its values fit
    // in 32, so the cast loses nothing and fixes the type the distribution sees.
    result_type operator()() { return static_cast<result_type>(generator()); }
    std::mt19937 generator;
};

// A seed gives the same game with any standard library: the mapping of draws to integers is the
// program's own (pinned below by its first values), for the rules' stream and for Utils alike,
// and on libstdc++ it is that library's uniform distribution, draw for draw, so the desktop's
// seeds keep their games. The widest ranges reject the most draws; the full range takes them as
// they come.
TEST_F(UtilsRandom, RandIntMapsDrawsAlikeWithEveryStandardLibrary) {
    struct Case {
        int a;
        int b;
        std::vector<int> firstForSeed7;
    };
    // The full-range row shows the raw draws: -1819742033 is the draw 327741615 minus 2^31. A
    // smaller range takes draw * size / 2^32, rounded down: for [0, 35] that is 327741615 * 36 /
    // 2^32 = 2.7, so 2. The range up to 1431655765 turns away about a third of the draws. The
    // first draw is one of them, and its first value, 325471297, comes from the second draw,
    // 976413892.
    const std::vector<Case> cases = {
        {0, 0, {0, 0, 0, 0, 0}},
        {1, 4, {1, 1, 4, 2, 2}},
        {0, 35, {2, 8, 28, 11, 15}},
        {-5, 5, {-5, -3, 3, -2, -1}},
        {0, 1431655765, {325471297, 1116575240, 456658428, 627651094, 1400478449}},
        {std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         {-1819742033, -1171069756, 1202242073, -777508362, -264530365}},
    };
    for (const Case& c : cases) {
        // Both sources start again from seed 7 for each case, as the expected values count from
        // the first draw.
        Utils::seedRandom(7);
        RandomStream stream(7);
        std::vector<int> fromUtils;
        std::vector<int> fromStream;
        for (std::size_t i = 0; i < c.firstForSeed7.size(); ++i) {
            fromUtils.push_back(Utils::randInt(c.a, c.b));
            fromStream.push_back(stream.randInt(c.a, c.b));
        }
        EXPECT_EQ(fromUtils, c.firstForSeed7) << "[" << c.a << ", " << c.b << "]";
        EXPECT_EQ(fromStream, c.firstForSeed7) << "[" << c.a << ", " << c.b << "]";
#if defined(__GLIBCXX__)
        // Where the library is libstdc++, its own distribution serves as the reference. After 2000
        // values the generator has renewed its 624-word state several times, and a single draw
        // rejected on one side only would put the two sequences out of step.
        for (std::uint32_t seed : {1u, 7u, 12345u}) {
            Utils::seedRandom(seed);
            SeededDraws draws{std::mt19937(seed)};
            std::uniform_int_distribution<int> standard(c.a, c.b);
            for (int i = 0; i < 2000; ++i) {
                ASSERT_EQ(Utils::randInt(c.a, c.b), standard(draws))
                    << "[" << c.a << ", " << c.b << "] seed " << seed << " draw " << i;
            }
        }
#endif
    }
}

TEST_F(UtilsRandom, RandStaysBelowItsUpperBoundForEveryDraw) {
    // The last two ranges are narrow compared with their offset. Near 1e6 neighbouring floats are
    // 0.0625 apart, so adding a fraction just under 1 to the lower bound can round up to the upper
    // bound even when the fraction itself is right.
    struct Bounds {
        float a;
        float b;
    } bounds[] = {{0, 1}, {0, 3}, {-2, 5}, {100, 100.5f}, {1e6f, 1e6f + 1}};
    // The draws sit around the rounding step. Floats just below 2^32 are 256 apart, so 0xffffff7f
    // rounds down to 2^32 - 256, while 0xffffff80 lies exactly halfway and rounds up to 2^32,
    // which scales to 1.0.
    for (std::uint32_t draw : {0u, 1u, 0x7fffffffu, 0xffffff7fu, 0xffffff80u, 0xffffffffu}) {
        Utils::setRandomSource([draw] { return draw; });
        for (const Bounds& range : bounds) {
            float value = Utils::rand(range.a, range.b);
            EXPECT_GE(value, range.a) << draw;
            EXPECT_LT(value, range.b) << draw << " in [" << range.a << ", " << range.b << ")";
        }
        // Callers that cut the result down to an index need at most 2 here; a 3 would lie outside
        // three choices.
        EXPECT_LE(static_cast<int>(Utils::rand(0, 3)), 2) << draw;
    }
    // The lower end is included: a draw of zero gives exactly a.
    Utils::setRandomSource([] { return 0u; });
    EXPECT_EQ(Utils::rand(-1, 1), -1.0f);
}

TEST_F(UtilsRandom, ASeedRepeatsTheSameSequence) {
    // Mixes integers and fractions so that the seed is shown to govern both kinds of draw and
    // their order. Integers up to 1000 are exact as floats, so comparing with == is sound.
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
    // x is the row and y the column, and cells are numbered row by row: (2, 5) on a board six wide
    // is 2 * 6 + 5 = 17.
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
    // The second argument is the number of cells, so 36 is the first index past the end.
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
    // Rows count down from the top edge, columns from the left. On the wide board (349, 149) gives
    // row (150 - 149) / 50 = 0 and column (349 - 50) / 50 = 5. A point left of the board gives
    // column -1, since -5 / 75 is rounded down and not towards zero, so callers can tell it from
    // column 0. A point exactly on the top edge belongs to row 0.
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
    // A separator closes the piece before it, and nothing is added after the last one: "," gives
    // one empty piece, and an empty text gives none.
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
    // This form appends to the caller's list and keeps what was in it, so a list that is reused
    // must be cleared first.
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
    // An empty element still gets its separators, so the positions of the others can be read back
    // from the text.
    EXPECT_EQ(Utils::join(words.begin(), words.end(), ", "), "a, , b");
}

TEST(UtilsGeometry, LinesDirectionsAndAngles) {
    // The line comes back as (slope, intercept): (7 - 3) / (3 - 1) = 2 and 3 - 2 * 1 = 1. The
    // direction is the second point minus the first.
    EXPECT_EQ(Utils::linearEquation({1, 3}, {3, 7}), Point(2, 1));
    EXPECT_EQ(Utils::vectorDirection({1, 3}, {4, -1}), Point(3, -4));
    // The angle is signed, positive when turning anticlockwise from a to b, and does not depend on
    // the lengths. A zero vector has no direction and gives 0.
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
    // Stricter than the table: equal vectors must give exactly zero, with no rounding left over.
    EXPECT_EQ(Utils::getAngleBetweenVectors({2, 2}, {2, 2}), 0.0f);
}

}  // namespace

namespace {

TEST(FreshMersenneTwister, GivesTheStandardSequenceBeyondItsLazyPart) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 20261223u, 0xffffffffu}) {
        FreshMersenneTwister fresh(seed);
        std::mt19937 standard(seed);
        // The generator works on a state of 624 words, so 1300 outputs run through two full blocks
        // of it and into a third.
        for (int i = 0; i < 1300; ++i) {
            ASSERT_EQ(fresh(), standard()) << "seed " << seed << ", output " << i;
        }
    }
}

}  // namespace
