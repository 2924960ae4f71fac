/*
 * Plays songs through MusicStream by calling fill as an audio device would, and compares the bytes
 * it writes with those the song holds. CountingSong makes each byte predictable from its position,
 * and counts reads and rewinds in a struct that the test keeps. The stream reads ahead into a
 * buffer of the given size, so the tests use songs both longer and shorter than it. Play comes
 * first in each case, since without it there is nothing to pause or fill from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicStream.h"

namespace engine {
namespace {

// A song of `length` bytes counting up from 1 (so a gap, a repeat or a zero shows), read in as
// large pieces as asked; it counts its reads and rewinds.
class CountingSong : public MusicDecoder {
  public:
    // Kept outside the song because the stream takes ownership of the decoder; the test can still
    // read the counts through its own copy, which must outlive the stream.
    struct Calls {
        int reads = 0;
        int rewinds = 0;
    };
    CountingSong(std::size_t length, Calls& calls, bool canRewind = true)
        : length_(length), calls_(calls), canRewind_(canRewind) {}

    std::size_t read(std::uint8_t* out, std::size_t bytes) override {
        ++calls_.reads;
        std::size_t n = 0;
        // Stops at the song's end, so the last read may be short and later ones give 0 until a
        // rewind.
        for (; n < bytes && at_ < length_; ++n, ++at_) {
            out[n] = byteAt(at_);
        }
        return n;
    }
    bool rewind() override {
        ++calls_.rewinds;
        at_ = 0;
        return canRewind_;
    }
    // Values run from 1 to 250 and start over: byte 249 is 250 and byte 250 is 1. No byte of a
    // song is 0, so it can't be mistaken for kUntouched.
    static std::uint8_t byteAt(std::size_t i) { return static_cast<std::uint8_t>(1 + i % 250); }

  private:
    std::size_t length_;
    std::size_t at_ = 0;
    Calls& calls_;
    bool canRewind_;
};

constexpr std::uint8_t kUntouched = 0;

// What the device receives over `callbacks` callbacks of `piece` bytes each.
std::vector<std::uint8_t> deviceReceives(MusicStream& stream, int callbacks, std::size_t piece) {
    std::vector<std::uint8_t> out(callbacks * piece, kUntouched);
    for (int i = 0; i < callbacks; ++i) {
        // The returned count is ignored: a short fill shows as bytes still untouched in its piece.
        stream.fill(out.data() + i * piece, piece);
    }
    return out;
}

// Twelve callbacks of 100 bytes ask for 1200 bytes, more than any song here holds, so each run
// crosses an end. The read limits keep the stream from decoding once per callback. The 150-byte
// song needs a higher one, because a read stops at the song's end and 1200 bytes take 8 passes.
TEST(MusicStreamTest, TheDeviceGetsTheSongDecodedAheadInFewLargeReads) {
    struct Case {
        const char* name;
        std::size_t song;
        bool loop;
        std::size_t ahead;
        int maxReads;
    };
    const Case cases[] = {
        {"once, longer than the buffer", 1000, false, 400, 5},
        {"once, shorter than the buffer", 300, false, 400, 3},
        {"looping, ahead across its end", 700, true, 400, 5},
        {"looping, shorter than the buffer", 150, true, 400, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSong::Calls calls;
        MusicStream stream(std::make_unique<CountingSong>(c.song, calls), c.ahead);
        stream.play(c.loop);
        const std::vector<std::uint8_t> got = deviceReceives(stream, 12, 100);
        for (std::size_t i = 0; i < got.size(); ++i) {
            const bool inSong = c.loop || i < c.song;
            // A looping song wraps without a gap: with 700 bytes, output byte 700 must be song
            // byte 0 again. A song played once leaves zeros from its length on.
            const std::uint8_t expected =
                inSong ? CountingSong::byteAt(c.loop ? i % c.song : i) : kUntouched;
            ASSERT_EQ(got[i], expected) << "byte " << i;
        }
        EXPECT_LE(calls.reads, c.maxReads) << "12 callbacks";
        EXPECT_EQ(stream.playing(), c.loop);
    }
}

TEST(MusicStreamTest, AnEndedSongLeavesTheRestOfTheCallbackAndWritesNoMore) {
    CountingSong::Calls calls;
    MusicStream stream(std::make_unique<CountingSong>(150, calls), 400);
    stream.play(false);
    std::vector<std::uint8_t> out(100, kUntouched);
    EXPECT_EQ(stream.fill(out.data(), 100), 100u);
    // The song has 150 bytes, so the second callback gets bytes 100 to 149 in the first half of
    // out. The second half still holds bytes 50 to 99 from the first callback.
    EXPECT_EQ(stream.fill(out.data(), 100), 50u);
    EXPECT_FALSE(stream.playing());
    EXPECT_EQ(out[49], CountingSong::byteAt(149));
    EXPECT_EQ(out[50], CountingSong::byteAt(50)) << "left as it was";
    EXPECT_EQ(stream.fill(out.data(), 100), 0u);

    // Playing an ended song again needs a rewind, or the decoder would have nothing left to give.
    stream.play(false);
    EXPECT_TRUE(stream.playing());
    EXPECT_EQ(stream.fill(out.data(), 100), 100u);
    EXPECT_EQ(out[0], CountingSong::byteAt(0)) << "played again from its start";
}

TEST(MusicStreamTest, APausedSongWritesNothingAndGoesOnWhereItStopped) {
    CountingSong::Calls calls;
    MusicStream stream(std::make_unique<CountingSong>(1000, calls), 400);
    // Pausing before play is not remembered, otherwise the song would start silent.
    stream.setPaused(true);
    EXPECT_FALSE(stream.paused()) << "nothing plays yet";
    stream.play(true);
    std::vector<std::uint8_t> out(100, kUntouched);
    stream.fill(out.data(), 100);
    stream.setPaused(true);
    // A paused song still counts as playing; it is stop that ends it.
    EXPECT_TRUE(stream.playing());
    std::vector<std::uint8_t> silent(100, kUntouched);
    EXPECT_EQ(stream.fill(silent.data(), 100), 0u);
    EXPECT_EQ(silent, std::vector<std::uint8_t>(100, kUntouched));
    stream.setPaused(false);
    EXPECT_EQ(stream.fill(out.data(), 100), 100u);
    // The first fill took bytes 0 to 99, so the song resumes at byte 100 and the silent callback
    // used up none.
    EXPECT_EQ(out[0], CountingSong::byteAt(100));
    stream.stop();
    EXPECT_FALSE(stream.playing());
    EXPECT_EQ(stream.fill(out.data(), 100), 0u);
}

// A looping stream that kept rewinding in search of bytes would never return from fill, so the
// number of rewinds is bounded. The second song has 300 bytes, yet none is delivered once its
// rewind fails, and playback ends.
TEST(MusicStreamTest, ASongThatGivesNothingEndsRatherThanLoopingForever) {
    struct Case {
        const char* name;
        std::size_t song;
        bool canRewind;
    };
    const Case cases[] = {{"empty", 0, true}, {"cannot go back to its start", 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSong::Calls calls;
        MusicStream stream(std::make_unique<CountingSong>(c.song, calls, c.canRewind), 400);
        stream.play(true);
        std::vector<std::uint8_t> out(100, kUntouched);
        EXPECT_EQ(stream.fill(out.data(), 100), 0u);
        EXPECT_FALSE(stream.playing());
        EXPECT_LE(calls.rewinds, 2);
    }
}

}  // namespace
}  // namespace engine
