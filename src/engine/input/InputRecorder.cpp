/*
 * Turns incoming input into recording lines and then hands it to the target sink. The constructor
 * writes the header, the event methods fill in an Event with the number from nextFrame_ and give
 * it to write, and finish closes the text. After that the target still gets its input, but nothing
 * more is recorded.
 */
#include "engine/input/InputRecorder.h"

namespace engine {

InputRecorder::InputRecorder(std::ostream& out, InputSink& target,
                             std::function<unsigned long()> nextFrame,
                             const std::map<std::string, std::string>& header)
    : out_(out), target_(target), nextFrame_(std::move(nextFrame)) {
    InputRecording::writeHeader(out_, header);
    out_.flush();
}

// Events and checkpoints both pass through here, which keeps them from landing after the end line.
void InputRecorder::write(const InputRecording::Event& event) {
    if (finished_) {
        return;
    }
    InputRecording::writeEvent(out_, event);
    out_.flush();
}

// The frame comes from the caller, not from nextFrame_. It must not be lower than that of the last
// event written, or InputRecording::read refuses the text.
void InputRecorder::checkpoint(unsigned long frame, const std::string& text) {
    InputRecording::Event event;
    event.frame = frame;
    event.kind = InputRecording::Kind::Check;
    event.text = text;
    write(event);
}

void InputRecorder::finish(unsigned long lastFrame) {
    if (finished_) {
        return;
    }
    InputRecording::writeEnd(out_, lastFrame);
    out_.flush();
    finished_ = true;
}

void InputRecorder::touch(InputRecording::Kind kind, int id, Point viewPoint) {
    InputRecording::Event event;
    event.frame = nextFrame_();
    event.kind = kind;
    event.id = id;
    event.point = viewPoint;
    write(event);
}

void InputRecorder::touchBegan(int id, Point viewPoint) {
    // Recorded before it is passed on, so an event that brings the program down is still in the
    // text.
    touch(InputRecording::Kind::Began, id, viewPoint);
    target_.touchBegan(id, viewPoint);
}

void InputRecorder::touchMoved(int id, Point viewPoint) {
    touch(InputRecording::Kind::Moved, id, viewPoint);
    target_.touchMoved(id, viewPoint);
}

void InputRecorder::touchEnded(int id, Point viewPoint) {
    touch(InputRecording::Kind::Ended, id, viewPoint);
    target_.touchEnded(id, viewPoint);
}

void InputRecorder::touchCancelled(int id, Point viewPoint) {
    touch(InputRecording::Kind::Cancelled, id, viewPoint);
    target_.touchCancelled(id, viewPoint);
}

void InputRecorder::wheel(Point viewPoint, float lines) {
    InputRecording::Event event;
    event.frame = nextFrame_();
    event.kind = InputRecording::Kind::Wheel;
    event.point = viewPoint;
    event.lines = lines;
    write(event);
    target_.wheel(viewPoint, lines);
}

void InputRecorder::keyPressed(Key key) {
    InputRecording::Event event;
    event.frame = nextFrame_();
    event.kind = InputRecording::Kind::Key;
    event.key = key;
    write(event);
    target_.keyPressed(key);
}

void InputRecorder::windowResized(int pixelWidth, int pixelHeight) {
    InputRecording::Event event;
    event.frame = nextFrame_();
    event.kind = InputRecording::Kind::Resize;
    event.width = pixelWidth;
    event.height = pixelHeight;
    write(event);
    target_.windowResized(pixelWidth, pixelHeight);
}

void InputRecorder::quitRequested() {
    // A quit has no kind in the recording, so it is only passed on.
    target_.quitRequested();
}

}  // namespace engine
