#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/Point.h"
#include "game/TextPieces.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// Static helpers shared by the rules and the screens: random numbers, board index conversions,
// text splitting and joining, and small geometry used by animations. No state of its own apart
// from the random source, which is process-wide.
class Utils {
  public:
    // A uniform float in [a, b): never b itself, even for the largest draws.
    static float rand(float a, float b);
    // A uniform integer in [a, b], both ends included.
    static int randInt(int a, int b);

    // By default every draw seeds a fresh MT19937 from "/dev/urandom". A seed switches to one
    // process-wide MT19937 so that a run can be repeated; a source function replaces the 32-bit
    // draws outright (tests).
    static void seedRandom(std::uint32_t seed);
    static void setRandomSource(std::function<std::uint32_t()> source);
    static void useSystemRandom();
    // A seed for a stream of its own (the bot's choices), drawn from this source.
    static std::uint32_t drawSeed();

    // Board cells: index = row * columns + column. `size` is (rows, columns).
    static int convertMatrixIndexToVectorIndex(Point position, Point size);
    static Point convertVectorIndexToMatrixIndex(int index, Point size);
    static bool isValidVectorIndex(int index, int count);
    // The board cell (row from the top edge, column from the left edge) under a screen
    // position, for a board drawn in `rect` with cells of step x step. No range check: a point
    // left of the rectangle answers column -1.
    static Point getIndexCoordinateOfPointOnRect(Point point, engine::Rect rect, float step);

    // Pieces between delimiters, appended to `items`: "1,,2" gives 1, "", 2; a trailing
    // delimiter adds nothing ("1,2," gives 1, 2) and empty text gives no pieces.
    static std::vector<std::string> split(const std::string& text, char delimiter,
                                          std::vector<std::string>& items);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    template <typename Iterator>
    static std::string join(Iterator begin, Iterator end, const std::string& separator) {
        return TextPieces::join(begin, end, separator);
    }

    // (slope, intercept) of the line through p1 and p2.
    static Point linearEquation(Point p1, Point p2);
    static Point vectorDirection(Point from, Point to);
    // Signed angle in degrees from a to b, counter-clockwise positive.
    static float getAngleBetweenVectors(Point a, Point b);

    // An untextured sprite showing a solid rectangle, anchored at its bottom-left corner; a width
    // or height of 0 or less gives a rectangle of the window's size. Autoreleased.
    static engine::Sprite* createBatchedLayerColor(engine::Color color, float width, float height);
    // The touch's current position in scene coordinates (origin bottom-left, y up).
    static Point touchToPoint(const engine::Touch& touch);

    // Screen measures, sharing and review (defined with the screen helpers).
    enum class Orientation { Horizontal = 0, Vertical = 1 };
    // The host's screen density; 1.0 when the host cannot tell.
    static float getScreenScale();
    // A length in screen pixels as scene units along the width or the height; 0 when the host
    // reports no screen size.
    static float convertToOpenGLPoint(float length, Orientation orientation);
    // Captures the next frame to "captured.png" in the writable directory and shares it with
    // the promotional text (text only when the capture fails).
    static void requestToShare();
    // The store review request: deliberately does nothing.
    static void requestToReview();
};
