#pragma once

#include <cstddef>
#include <string>

#include "engine/input/InputRecording.h"
#include "engine/input/InputSink.h"

namespace engine {

// Plays a recording back: before frame N the program asks for the events of frame N and they
// go to the sink exactly as they were recorded; after a frame it hands over the checkpoints it
// computed, and the replayer compares them, in order, with the recorded ones. The first
// difference is kept as the divergence, in words, and the replay is over.
//
// A replay ends on the recording's end frame, but at most kIdleTail frames after its last event:
// beyond that the recorded run only waited, and a made-up end frame must not keep a replay going
// for hours.
class InputReplayer {
  public:
    // A minute of fixed 1/60 s steps.
    static constexpr unsigned long kIdleTail = 3600;

    explicit InputReplayer(InputRecording recording);

    const InputRecording& recording() const { return recording_; }

    // Hands the recorded events of `frame` to `sink`. Recorded resizes go only to sinks when
    // `withResizes` is set (a live window keeps its own size). A checkpoint recorded after an
    // earlier frame and not made by the run is a divergence; nothing is delivered after one.
    void deliver(unsigned long frame, InputSink& sink, bool withResizes = true);
    // A checkpoint of the replaying run, after `frame`.
    void checkpoint(unsigned long frame, const std::string& text);
    // The run has passed the recording's last frame: checkpoints still expected are a
    // divergence too.
    void finish(unsigned long lastFrame);

    // The frame the replay ends on; before the recorded end when its idle tail is cut.
    unsigned long lastFrame() const;
    bool cutsIdleTail() const { return lastFrame() < recording_.endFrame; }
    bool isOver(unsigned long framesRun) const;
    bool diverged() const { return !divergence_.empty(); }
    const std::string& divergence() const { return divergence_; }
    // How many recorded checkpoints the run has matched.
    std::size_t checkpointsMatched() const { return matched_; }

  private:
    void skipToNextCheckpoint();

    InputRecording recording_;
    std::size_t nextEvent_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::size_t matched_ = 0;
    std::string divergence_;
};

}  // namespace engine
