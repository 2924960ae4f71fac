#pragma once

#include <cstdint>
#include <functional>

// The process's cosmetic random numbers: construction spark spots, the robot dance, the bot's
// own choices. The rules never draw from here; they have a stream of their own in the game
// state (RandomStream).
namespace Utils {

// A uniform float in [a, b): never b itself, even for the largest draws.
float rand(float a, float b);
// A uniform integer in [a, b], both ends included.
int randInt(int a, int b);

// By default every draw seeds a fresh MT19937 from "/dev/urandom". A seed switches to one
// process-wide MT19937 so that a run can be repeated; a source function replaces the 32-bit
// draws outright (tests).
void seedRandom(std::uint32_t seed);
void setRandomSource(std::function<std::uint32_t()> source);
void useSystemRandom();
// A seed for a stream of its own (the bot's choices), drawn from this source.
std::uint32_t drawSeed();

}  // namespace Utils
