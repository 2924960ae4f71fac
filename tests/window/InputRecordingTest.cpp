/*
 * Checks recorded input from end to end: events written as text and read back, live input stamped
 * with frames on its way to a sink, and a recording replayed frame by frame. Most tests start from
 * sample(), whose frame numbers (touches at 3 to 5, a resize at 10, the one checkpoint at 12, the
 * end at 20) are what the replay tests count on. NotingSink stands where the program's own
 * receiver of input would, and turns calls into strings to compare. Texts go through readText(),
 * which yields either a recording or a reason that names the line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"

namespace {

using engine::InputRecording;
using Kind = InputRecording::Kind;

// Notes every event it is handed, one line each, in the recording's own words.
class NotingSink : public engine::InputSink {
  public:
    void touchBegan(int id, engine::Point p) override { note("down", id, p); }
    void touchMoved(int id, engine::Point p) override { note("move", id, p); }
    void touchEnded(int id, engine::Point p) override { note("up", id, p); }
    void touchCancelled(int id, engine::Point p) override { note("cancel", id, p); }
    // Keeps x and the lines, not y: a wheel at 12.5, 99 turned by -1.75 reads "wheel 12.500000
    // -1.750000".
    void wheel(engine::Point p, float lines) override {
        seen.emplace_back("wheel " + std::to_string(p.x) + " " + std::to_string(lines));
    }
    // Escape alone is told apart; F12 from sample() comes out as plain "key".
    void keyPressed(engine::Key key) override {
        seen.emplace_back(key == engine::Key::Escape ? "escape" : "key");
    }
    void windowResized(int w, int h) override {
        seen.emplace_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void quitRequested() override { seen.emplace_back("quit"); }

    std::vector<std::string> seen;

  private:
    void note(const char* what, int id, engine::Point p) {
        // std::to_string prints floats with six decimals, so 1/3 becomes "0.333333" and -2.5e-7
        // becomes "-0.000000". The strings expected of the replayer depend on this form.
        seen.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(p.x) +
                       "," + std::to_string(p.y));
    }
};

// Fields not set here keep the defaults of Event, so the result can be compared whole with an
// event that was read back.
InputRecording::Event touch(unsigned long frame, Kind kind, int id, float x, float y) {
    InputRecording::Event event;
    event.frame = frame;
    event.kind = kind;
    event.id = id;
    event.point = {x, y};
    return event;
}

InputRecording::Event check(unsigned long frame, const std::string& text) {
    InputRecording::Event event;
    event.frame = frame;
    event.kind = Kind::Check;
    event.text = text;
    return event;
}

// One recording with each kind of event the tests cover. Frames may repeat (5 and 9 do) but must
// not fall, as the reader refuses a frame lower than the one before. A change of a frame, a
// position or the number of events here also changes what the replay tests expect.
InputRecording sample() {
    InputRecording recording;
    recording.header = {{"seed", "42"}, {"version", "0.1.0"}, {"frame-size", "750x1334"}};
    // Positions that have no short decimal form must come back bit for bit.
    recording.events.push_back(touch(3, Kind::Began, 0, 0.1f, 1333.3334f));
    // Written with six fixed decimals, -2.5e-7 would come back as zero.
    recording.events.push_back(touch(4, Kind::Moved, 0, 1.0f / 3.0f, -2.5e-7f));
    recording.events.push_back(touch(5, Kind::Ended, 0, 700, 1278));
    recording.events.push_back(touch(5, Kind::Cancelled, 3, 1, 2));
    InputRecording::Event wheel;
    wheel.frame = 9;
    wheel.kind = Kind::Wheel;
    wheel.point = {12.5f, 99};
    wheel.lines = -1.75f;
    recording.events.push_back(wheel);
    InputRecording::Event key;
    key.frame = 9;
    key.kind = Kind::Key;
    key.key = engine::Key::F12;
    recording.events.push_back(key);
    InputRecording::Event resize;
    resize.frame = 10;
    resize.kind = Kind::Resize;
    resize.width = 1125;
    resize.height = 2001;
    recording.events.push_back(resize);
    // The only checkpoint. Its text has the one form the reader takes: sixteen hex digits in lower
    // case.
    recording.events.push_back(check(12, "00ff00ff00ff00ff"));
    recording.endFrame = 20;
    return recording;
}

// Empty when the text is refused, with the reason left in `error`.
std::optional<InputRecording> readText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputRecording::read(in, error);
}

}  // namespace

TEST(InputRecordingTest, EveryKindOfEventReadsBackExactly) {
    const InputRecording written = sample();
    std::ostringstream out;
    written.write(out);
    std::string error;
    const auto read = readText(out.str(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header, written.header);
    EXPECT_EQ(read->events, written.events);
    EXPECT_EQ(read->endFrame, 20u);
    EXPECT_EQ(read->headerValue("seed"), "42");
    // A name that is not in the header gives an empty string, not an error.
    EXPECT_EQ(read->headerValue("missing"), "");
}

TEST(InputRecordingTest, RecorderWritesWhatItPassesOnWithTheFrameThatDispatchesIt) {
    std::ostringstream out;
    NotingSink target;
    unsigned long frame = 7;
    // The lambda holds `frame` by reference and is asked anew for later events: setting it to 8
    // below moves the stamps of the events that follow, while the first touch keeps 7.
    engine::InputRecorder recorder(out, target, [&] { return frame; }, {{"seed", "5"}});
    recorder.touchBegan(0, {10, 20});
    frame = 8;
    recorder.touchEnded(0, {10, 20});
    recorder.keyPressed(engine::Key::Escape);
    recorder.checkpoint(8, "0123456789abcdef");
    recorder.quitRequested();
    // Writes the end line; without one the reader would refuse the whole text below.
    recorder.finish(9);
    recorder.touchBegan(0, {1, 1});  // after the end: passed on, not recorded

    // Two touches, the key, the quit and the touch after the end. The checkpoint goes to the
    // recording and not to the target.
    EXPECT_EQ(target.seen.size(), 5u);
    std::string error;
    const auto read = readText(out.str(), error);
    ASSERT_TRUE(read) << error;
    // Two touches, the key and the checkpoint: the quit request is passed on but not recorded.
    ASSERT_EQ(read->events.size(), 4u);
    EXPECT_EQ(read->events[0], touch(7, Kind::Began, 0, 10, 20));
    EXPECT_EQ(read->events[1], touch(8, Kind::Ended, 0, 10, 20));
    EXPECT_EQ(read->events[2].key, engine::Key::Escape);
    EXPECT_EQ(read->events[3], check(8, "0123456789abcdef"));
    EXPECT_EQ(read->endFrame, 9u);
}

TEST(InputRecordingTest, LinesEndingInCarriageReturnsReadAsTheSameRecording) {
    std::ostringstream out;
    sample().write(out);
    std::string crlf;
    for (char c : out.str()) {
        // Turns each line feed into a carriage return and a line feed and copies other characters
        // as they are.
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    std::string error;
    const auto read = readText(crlf, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header, sample().header);
    EXPECT_EQ(read->events, sample().events);
    EXPECT_EQ(read->endFrame, sample().endFrame);
}

TEST(InputRecordingTest, TextsThatAreNoRecordingAreRefusedWithTheLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "not an input recording"},
        {"quorvel-input 2\n", "not an input recording"},
        {"quorvel-input 1\nx down 0 1 2\n", "line 2"},
        {"quorvel-input 1\n3 jump 0 1 2\n", "line 2"},
        {"quorvel-input 1\n3 down 0 1\n", "line 2"},
        {"quorvel-input 1\n3 down 0 one 2\n", "line 2"},
        {"quorvel-input 1\n3 resize 10\n", "line 2"},
        {"quorvel-input 1\n3 check\n", "line 2"},
        {"quorvel-input 1\n5 up 0 1 2\n4 down 0 1 2\n", "line 3"},
        {"quorvel-input 1\nend soon\n", "line 2"},
        {"quorvel-input 1\n3 check 00ff00ff\nend 4\n", "line 2"},
        {"quorvel-input 1\n3 down 0 1 2\n3 check 00ff00ff00ff00fg\nend 4\n", "line 3"},
        {"quorvel-input 1\n3 check 00FF00FF00FF00FF\nend 4\n", "line 2"},
        {"quorvel-input 1\nheader seed 3\n4 down 0 1 2\n6 up 0 1 2\n",
         "stops at line 4 without its \"end <frame>\" line"},
        {"quorvel-input 1\n", "stops at line 1 without"},
    };
    for (const auto& c : cases) {
        // New for each case, so that a message left from the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(readText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

// An endless line (as /dev/zero gives) is cut at its bound, not read into memory to its end.
TEST(InputRecordingTest, ALineBeyondItsBoundIsABadLine) {
    // "header x " and this value make a line of exactly the bound.
    const std::string value(InputRecording::kLongestLine - std::string("header x ").size(), 'y');
    // `text` is a std::string because the first case is all NUL characters, which a C string would
    // end at once. With a bound of 4096, "header x " takes 9 characters and `value` the other
    // 4087, so the extra "y" makes 4097, one too many.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {std::string(1 << 20, '\0'), "line 1: longer than 4096 characters"},
        {"quorvel-input 1\n3 check " + std::string(1 << 20, '0'), "line 2: longer than"},
        {"quorvel-input 1\nheader seed 3\nheader x " + value + "y\nend 1\n",
         "line 3: longer than 4096"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readText(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // Exactly at the bound is still accepted, and the carriage return does not count towards it:
    // with it the line would have 4097 characters.
    const auto longestLine =
        readText("quorvel-input 1\r\nheader x " + value + "\r\nend 1\r\n", error);
    ASSERT_TRUE(longestLine) << error;
    EXPECT_EQ(longestLine->headerValue("x"), value);
}

TEST(InputRecordingTest, ReplayerHandsEachFrameItsOwnEventsAndSkipsResizesWhenAsked) {
    engine::InputReplayer replayer(sample());
    NotingSink sink;
    replayer.checkpoint(0, "unused");  // no checkpoint recorded at 0: a divergence
    EXPECT_TRUE(replayer.diverged());

    engine::InputReplayer fresh(sample());
    // Stops at 11, short of the checkpoint at 12. This loop reports no checkpoints, so delivering
    // frame 13 would count as a divergence.
    for (unsigned long frame = 1; frame <= 11; ++frame) {
        // The last argument says whether resizes are handed on. Frame 10 holds nothing but the
        // resize, so the sink gets nothing from it.
        fresh.deliver(frame, sink, frame != 10);
        ASSERT_FALSE(fresh.diverged()) << fresh.divergence();
        if (frame == 4) {
            // The touch from frame 3 and its move from frame 4, and nothing of frame 5 yet.
            EXPECT_EQ(sink.seen.size(), 2u);
        }
    }
    const std::vector<std::string> expected = {
        "down 0 0.100000,1333.333374", "move 0 0.333333,-0.000000", "up 0 700.000000,1278.000000",
        "cancel 3 1.000000,2.000000",  "wheel 12.500000 -1.750000", "key"};
    EXPECT_EQ(sink.seen, expected);

    NotingSink withResize;
    engine::InputReplayer again(sample());
    // Resizes are handed on unless the caller says otherwise. Starting straight at frame 10 does
    // not bring up the events of frames 3 to 9.
    again.deliver(10, withResize);
    EXPECT_EQ(withResize.seen, std::vector<std::string>{"resize 1125x2001"});
}

// Frames past the last event only wait; a made-up end frame far beyond must not keep a replay
// running for hours.
TEST(InputRecordingTest, ReplayEndsAtMostAnIdleTailAfterTheLastEvent) {
    constexpr unsigned long tail = engine::InputReplayer::kIdleTail;
    constexpr unsigned long most = std::numeric_limits<unsigned long>::max();
    // The last frame is the smaller of the recorded end and the last event's frame plus the tail:
    // for sample() that is 20 against 12 + tail. Without events the tail counts from 0. In the
    // last case the sum would pass the largest unsigned long and wrap to a small number, so the
    // recorded end must win.
    const struct {
        const char* name;
        std::vector<InputRecording::Event> events;
        unsigned long end;
        unsigned long lastFrame;
    } cases[] = {
        {"the recorded end", sample().events, 20, 20},
        {"the end a whole tail after", sample().events, 12 + tail, 12 + tail},
        {"an end far beyond", sample().events, 100000000000000ul, 12 + tail},
        {"no event at all", {}, most, tail},
        {"an event at the last frame", {check(most - 1, "00ff00ff00ff00ff")}, most, most},
    };
    for (const auto& c : cases) {
        InputRecording recording;
        recording.events = c.events;
        recording.endFrame = c.end;
        const engine::InputReplayer replayer(recording);
        EXPECT_EQ(replayer.lastFrame(), c.lastFrame) << c.name;
        EXPECT_EQ(replayer.cutsIdleTail(), c.lastFrame < c.end) << c.name;
        // Together with the next check this pins the very frame at which the replay is over. No
        // case ends at frame 0, so the subtraction cannot wrap.
        EXPECT_FALSE(replayer.isOver(c.lastFrame - 1)) << c.name;
        EXPECT_TRUE(replayer.isOver(c.lastFrame)) << c.name;
    }
}

TEST(InputRecordingTest, ReplayerSaysWhereTheRunLeftTheRecording) {
    NotingSink sink;
    {
        // Each block has a replayer of its own, so a mismatch in one cannot reach the next.
        engine::InputReplayer replayer(sample());
        replayer.checkpoint(12, "00ff00ff00ff00ff");
        EXPECT_FALSE(replayer.diverged());
        EXPECT_EQ(replayer.checkpointsMatched(), 1u);
        replayer.finish(20);
        EXPECT_FALSE(replayer.diverged());
        EXPECT_TRUE(replayer.isOver(20));
        EXPECT_FALSE(replayer.isOver(19));
    }
    {
        engine::InputReplayer replayer(sample());
        replayer.checkpoint(12, "1111111111111111");
        EXPECT_NE(replayer.divergence().find("frame 12"), std::string::npos);
        EXPECT_NE(replayer.divergence().find("recorded 00ff00ff00ff00ff"), std::string::npos);
        // A divergence ends the replay early: a run that matches is not over even at 19.
        EXPECT_TRUE(replayer.isOver(13));
    }
    {
        // The run stored a move one frame late.
        engine::InputReplayer replayer(sample());
        // The text is the recorded one, so the frame alone makes the difference, and the message
        // names the recorded frame, 12, not 13.
        replayer.checkpoint(13, "00ff00ff00ff00ff");
        EXPECT_NE(replayer.divergence().find("at frame 12"), std::string::npos);
    }
    {
        // The run stored nothing after frame 12: found before frame 13 is handed out.
        engine::InputReplayer replayer(sample());
        for (unsigned long frame = 1; frame <= 13; ++frame) {
            replayer.deliver(frame, sink);
        }
        EXPECT_NE(replayer.divergence().find("stored nothing"), std::string::npos);
    }
    {
        // A move the recording never had.
        engine::InputReplayer replayer(sample());
        // Matches and uses up the only checkpoint, which leaves the next call nothing to be
        // compared with.
        replayer.checkpoint(12, "00ff00ff00ff00ff");
        replayer.checkpoint(15, "2222222222222222");
        EXPECT_NE(replayer.divergence().find("no more checkpoints"), std::string::npos);
    }
    {
        // The recording ended before the checkpoint it promised.
        engine::InputReplayer replayer(sample());
        // One frame short of the checkpoint at 12, which is therefore still open.
        replayer.finish(11);
        EXPECT_NE(replayer.divergence().find("never made it"), std::string::npos);
    }
}
