#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

// The rules' own random numbers (new shapes, their turns and colours, robot variants), owned by
// the game state and copied with it: a copy draws what the original would have drawn. Nothing
// else draws from it, so the same seed and the same moves deal the same game whatever happens
// on screen in between (sparks, the robot dance and the bot draw from `Utils`).
//
// New games take their streams from a process-wide seed: with `seedNewGames(s)` the k-th game
// created afterwards (counted from 0) is seeded with s + k; without one every game's stream is
// seeded from the operating system.
class RandomStream {
  public:
    explicit RandomStream(std::uint32_t seed) : generator_(seed) {}
    // Draws that a test dictates: every 32-bit value comes from `source`.
    static RandomStream fromSource(std::function<std::uint32_t()> source);
    static RandomStream fromSystem();

    static void seedNewGames(std::uint32_t seed);
    static void useSystemSeeds();
    static RandomStream forNewGame();

    // A uniform float in [a, b): never b itself, even for the largest draws.
    float rand(float a, float b);
    // A uniform integer in [a, b], both ends included.
    int randInt(int a, int b);
    // The float in [a, b) that one 32-bit draw gives.
    static float floatFromDraw(float a, float b, std::uint32_t draw);
    // The integer in [a, b] that the 32-bit draws of `draw` give, taken as libstdc++'s uniform
    // integer distribution takes them: the standard leaves that mapping to each library (libc++
    // makes other integers of the same draws), and a seed must deal the same game everywhere.
    static int intFromDraws(int a, int b, const std::function<std::uint32_t()>& draw);

    // The standard uniform random bit generator interface, for the standard distributions.
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    result_type operator()();

  private:
    std::mt19937 generator_;
    std::function<std::uint32_t()> source_;
};
