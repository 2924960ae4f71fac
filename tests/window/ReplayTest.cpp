/*
 * Checks that a recorded run replays to the same result, by running the program headless and
 * reading its exit status, its output and the files it leaves. One shared run writes a recording,
 * a move log and a settings database; the fixture's tests then replay that recording unchanged,
 * altered, or over a data folder that already holds a game. The shared files are only read:
 * altered recordings and replay data go into directories of the test's own. Exit status 0 stands
 * for a match, 3 for a divergence and 2 for arguments or recordings that are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputReplayer.h"
#include "main/MoveLog.h"
#include "unit/engine/platform/TempDirectory.h"
#include "window/ProgramRun.h"

namespace {

// The spaces on both sides matter: the word has to stand between a frame number and a digest, as
// in "812 check 0123456789abcdef".
bool isCheckpoint(const std::string& line) {
    return line.find(" check ") != std::string::npos;
}

// Rebuilds a move log line from the settings database, so that the log can be compared with the
// store. An absent key counts as empty text; a present value loses its first two characters, and
// substr throws if it has fewer.
std::string storedGameLine(const std::map<std::string, std::string>& stored) {
    auto value = [&](const char* key) {
        const auto found = stored.find(key);
        return found == stored.end() ? std::string() : found->second.substr(2);
    };
    return MoveLog::line({value("key_saved_board_data"), value("key_placing_shape_at_0"),
                          value("key_placing_shape_at_1"), value("key_placing_shape_at_2")});
}

}  // namespace

// One short autoplayed run, recorded with a move log beside it, shared by the tests that check
// how a replay meets or leaves it.
class ReplayTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once, before the suite's first test. The exit status is not looked at
    // here, so each test asserts it before it relies on the recorded files.
    static void SetUpTestSuite() {
        recorded = new TempDirectory();
        run = new ProgramRun(
            ProgramRun::of("--headless --autoplay --seconds 40 --seed 5 --data-dir " +
                           recorded->file("data") + " --record " + recorded->file("run.rec") +
                           " --move-log " + recorded->file("moves.log")));
    }
    static void TearDownTestSuite() {
        delete run;
        delete recorded;
    }

    static std::string replay(const std::string& recording, const std::string& dataDir,
                              int& status) {
        const ProgramRun replayed =
            ProgramRun::of("--headless --replay " + recording + " --data-dir " + dataDir);
        status = replayed.status;
        return replayed.output;
    }

    static TempDirectory* recorded;
    static ProgramRun* run;
    // GoogleTest builds a new fixture object for each test, so what one test's replay stores
    // cannot become the starting state of another's.
    TempDirectory here;
};

TempDirectory* ReplayTest::recorded = nullptr;
ProgramRun* ReplayTest::run = nullptr;

TEST_F(ReplayTest, TheRecordingHoldsItsHeaderTheInputAndACheckpointPerStoredMove) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::vector<std::string> lines = linesOf(recorded->file("run.rec"));
    // Has to stop the test on failure, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines.front(), "quorvel-input 1");
    for (const char* header :
         {"header seed 5", "header frame-size 750x1334", "header version " QUORVEL_VERSION}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), header), lines.end()) << header;
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(lines.back().rfind("end ", 0), 0u);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find(" down 0 ") != l.npos; }),
              lines.end());

    // The move log has a line for every stored move (the checkpoint at frame 0 is the start),
    // and its last line is what the store holds now.
    const auto checkpoints = std::count_if(lines.begin(), lines.end(), isCheckpoint);
    const std::vector<std::string> moves = linesOf(recorded->file("moves.log"));
    ASSERT_GE(moves.size(), 3u) << "the bot should have played a few moves in 40 s";
    // The checkpoint at frame 0 has no move behind it: four checkpoints go with three logged
    // moves.
    EXPECT_EQ(static_cast<long>(moves.size()), checkpoints - 1);
    // The line break is put back because linesOf splits the log at its breaks, while MoveLog::line
    // answers a line that ends with one.
    EXPECT_EQ(moves.back() + "\n",
              storedGameLine(storedValues(recorded->file("data/settings.db"))));
}

TEST_F(ReplayTest, AReplayEndsWithTheSameStoredValues) {
    ASSERT_EQ(run->status, 0) << run->output;
    int status = -1;
    const std::string output = replay(recorded->file("run.rec"), here.file("data"), status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("replay matched"), std::string::npos) << output;
    EXPECT_EQ(storedValues(here.file("data/settings.db")),
              storedValues(recorded->file("data/settings.db")));
}

TEST_F(ReplayTest, ADivergingReplaySaysWhereAndStops) {
    ASSERT_EQ(run->status, 0) << run->output;
    std::vector<std::string> lines = linesOf(recorded->file("run.rec"));
    // The third stored move, as if the rules had answered it differently.
    int seen = 0;
    std::string frame;
    for (std::string& line : lines) {
        // The counter goes up on checkpoint lines only, since && skips it for the others; the
        // checkpoint at frame 0 counts as the first.
        if (isCheckpoint(line) && ++seen == 3) {
            // Keeps the frame number and swaps only the digest: "812 check ..." gives "812", which
            // the replay must then name as the place where it diverged.
            frame = line.substr(0, line.find(' '));
            line = frame + " check 0123456789abcdef";
        }
    }
    // Still empty if the recording has fewer than three checkpoints; nothing would have been
    // altered then.
    ASSERT_FALSE(frame.empty());
    writeLines(here.file("changed.rec"), lines);
    int status = -1;
    const std::string output = replay(here.file("changed.rec"), here.file("data"), status);
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find("diverged at frame " + frame), std::string::npos) << output;
    EXPECT_NE(output.find("recorded 0123456789abcdef"), std::string::npos) << output;
}

// The recording as another system or a careless hand may leave it: it still replays, and an end
// frame far past the last event does not keep the replay waiting for it.
TEST_F(ReplayTest, ARecordingChangedOnTheWayStillReplaysInBoundedTime) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::vector<std::string> lines = linesOf(recorded->file("run.rec"));
    // The last line is the "end" line, so the one before it is the last event, and its first word
    // is the frame it belongs to.
    const std::string lastEvent = lines[lines.size() - 2];
    const unsigned long lastFrame = std::stoul(lastEvent.substr(0, lastEvent.find(' ')));
    // Each case rewrites the recording line by line and names a text the output must hold. For the
    // far end frame that text gives the stopping frame: with a last event at frame 2400, it is
    // 2400 plus kIdleTail.
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> change;
        std::string says;
    } cases[] = {
        {"carriage returns", [](const std::string& line) { return line + "\r"; }, "replay matched"},
        {"an end frame far beyond",
         [](const std::string& line) {
             return line.rfind("end ", 0) == 0 ? "end 100000000000000" : line;
         },
         "the replay stops at frame " +
             std::to_string(lastFrame + engine::InputReplayer::kIdleTail)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> changed;
        for (const std::string& line : lines) {
            changed.push_back(c.change(line));
        }
        // A new directory per case: a second replay into the same data folder would start from the
        // game the first one stored and diverge at frame 0.
        const TempDirectory dir;
        writeLines(dir.file("changed.rec"), changed);
        int status = -1;
        const std::string output = replay(dir.file("changed.rec"), dir.file("data"), status);
        EXPECT_EQ(status, 0) << c.name << ": " << output;
        EXPECT_NE(output.find("replay matched"), std::string::npos) << c.name << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.name << ": " << output;
        EXPECT_EQ(storedValues(dir.file("data/settings.db")),
                  storedValues(recorded->file("data/settings.db")))
            << c.name;
    }
}

TEST_F(ReplayTest, AReplayOverAnotherBoardStopsBeforeTheFirstFrame) {
    ASSERT_EQ(run->status, 0) << run->output;
    // A data folder that already holds a game in progress: the copy of the recorded run's end.
    std::filesystem::copy(recorded->file("data"), here.file("data"),
                          std::filesystem::copy_options::recursive);
    int status = -1;
    // The recorded run began without a stored game, so its checkpoint at frame 0 cannot agree with
    // a folder that already holds one.
    const std::string output = replay(recorded->file("run.rec"), here.file("data"), status);
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find("diverged at frame 0"), std::string::npos) << output;
}

TEST(ReplayFilesTest, UnusableRecordingsAreRefusedBeforeAnythingStarts) {
    TempDirectory dir;
    dir.write("bad.rec", "quorvel-input 1\nsoon down 0 1 2\n");
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"--replay " + dir.file("missing.rec"), "cannot read the recording"},
        {"--replay " + dir.file("bad.rec"), "line 2"},
        {"--record " + dir.file("no/folder/x.rec"), "cannot write the recording"},
        {"--record a --replay b", "cannot be used together"},
        {"--games 2", "--games needs --autoplay"},
    };
    for (const auto& c : cases) {
        // The one-second limit keeps the run short should a case be accepted by mistake; the
        // status check then fails instead of the suite hanging.
        const ProgramRun run =
            ProgramRun::of("--headless --seconds 1 --data-dir " + dir.path() + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// A whole game from the first launch (the how-to-play pages included) to its ranking, then
// its replay into an empty data folder: the two settings databases agree key by key.
TEST(ReplayWholeGameTest, AnAutoplayedGameReplaysToTheSameStoredValues) {
    TempDirectory dir;
    const ProgramRun recorded =
        ProgramRun::of("--headless --autoplay --games 1 --seed 11 --data-dir " +
                       dir.file("played") + " --record " + dir.file("game.rec"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_NE(recorded.output.find("autoplay: 1 game"), std::string::npos) << recorded.output;

    const ProgramRun replayed = ProgramRun::of("--headless --replay " + dir.file("game.rec") +
                                               " --data-dir " + dir.file("replayed"));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    const auto played = storedValues(dir.file("played/settings.db"));
    // Without this, the comparison below could also pass for a game that never reached its end, as
    // both databases would lack the ranking alike.
    EXPECT_NE(played.find("key_ranked_scores"), played.end()) << "the game reached the ranking";
    EXPECT_EQ(storedValues(dir.file("replayed/settings.db")), played);
}
