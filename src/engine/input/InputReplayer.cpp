/*
 * Walks one recorded event list with two cursors: one feeds input to the sink, the other rests on
 * the next recorded checkpoint. For each frame the caller delivers the events, runs the frame and
 * then reports the checkpoints it computed; finish comes after the last frame. The first mismatch
 * is stored as text, and while that text is non-empty nothing more is delivered or compared.
 */
#include "engine/input/InputReplayer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

InputReplayer::InputReplayer(InputRecording recording) : recording_(std::move(recording)) {
    skipToNextCheckpoint();
}

void InputReplayer::deliver(unsigned long frame, InputSink& sink, bool withResizes) {
    const auto& events = recording_.events;
    // A checkpoint still waiting from an earlier frame means the run went past it. With one
    // recorded at frame 10, delivering frame 10 is fine, but delivering frame 11 without having
    // matched it diverges.
    if (nextCheckpoint_ < events.size() && events[nextCheckpoint_].frame < frame && !diverged()) {
        const InputRecording::Event& expected = events[nextCheckpoint_];
        divergence_ = "frame " + std::to_string(expected.frame) + ", checkpoint " +
                      std::to_string(matched_ + 1) + ": recorded " + expected.text +
                      ", the replay stored nothing";
    }
    if (diverged()) {
        return;
    }
    // Relies on events being sorted by frame, since it stops at the first later one. Events of
    // frames that were skipped are consumed without being sent, so old input never arrives late.
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) {
        const InputRecording::Event& event = events[nextEvent_++];
        if (event.frame < frame) {
            continue;
        }
        switch (event.kind) {
            case InputRecording::Kind::Began:
                sink.touchBegan(event.id, event.point);
                break;
            case InputRecording::Kind::Moved:
                sink.touchMoved(event.id, event.point);
                break;
            case InputRecording::Kind::Ended:
                sink.touchEnded(event.id, event.point);
                break;
            case InputRecording::Kind::Cancelled:
                sink.touchCancelled(event.id, event.point);
                break;
            case InputRecording::Kind::Wheel:
                sink.wheel(event.point, event.lines);
                break;
            case InputRecording::Kind::Key:
                sink.keyPressed(event.key);
                break;
            case InputRecording::Kind::Resize:
                if (withResizes) {
                    sink.windowResized(event.width, event.height);
                }
                break;
            // Checkpoints are compared through the other cursor, so this one just passes them.
            case InputRecording::Kind::Check:
                break;
        }
    }
}

// Stops on a Check event or at the end of the list. It does not move off a Check, so a matched one
// must be stepped over first.
void InputReplayer::skipToNextCheckpoint() {
    const auto& events = recording_.events;
    while (nextCheckpoint_ < events.size() &&
           events[nextCheckpoint_].kind != InputRecording::Kind::Check) {
        ++nextCheckpoint_;
    }
}

void InputReplayer::checkpoint(unsigned long frame, const std::string& text) {
    if (diverged()) {
        return;
    }
    const auto& events = recording_.events;
    const std::string where =
        "frame " + std::to_string(frame) + ", checkpoint " + std::to_string(matched_ + 1) + ": ";
    if (nextCheckpoint_ >= events.size()) {
        divergence_ = where + "the recording has no more checkpoints, the replay made " + text;
        return;
    }
    const InputRecording::Event& expected = events[nextCheckpoint_];
    // Both the frame and the text must agree; the right text one frame late is a divergence.
    if (expected.frame != frame || expected.text != text) {
        divergence_ = where + "recorded " + expected.text + " at frame " +
                      std::to_string(expected.frame) + ", replayed " + text;
        return;
    }
    ++matched_;
    ++nextCheckpoint_;
    skipToNextCheckpoint();
}

void InputReplayer::finish(unsigned long lastFrame) {
    const auto& events = recording_.events;
    if (diverged() || nextCheckpoint_ >= events.size()) {
        return;
    }
    const InputRecording::Event& expected = events[nextCheckpoint_];
    divergence_ = "frame " + std::to_string(lastFrame) + ": the recording expected checkpoint " +
                  std::to_string(matched_ + 1) + " (" + expected.text + ") at frame " +
                  std::to_string(expected.frame) + ", the replay never made it";
}

unsigned long InputReplayer::lastFrame() const {
    const auto& events = recording_.events;
    const unsigned long lastEvent = events.empty() ? 0 : events.back().frame;
    // Guards the sum below against wrapping round to a small frame number.
    if (lastEvent > std::numeric_limits<unsigned long>::max() - kIdleTail) {
        return recording_.endFrame;
    }
    // With the last event at frame 100, an end frame of 10000 is cut to 3700, while one of 500
    // stays. Without events the limit is 3600.
    return std::min(recording_.endFrame, lastEvent + kIdleTail);
}

bool InputReplayer::isOver(unsigned long framesRun) const {
    return diverged() || framesRun >= lastFrame();
}

}  // namespace engine
