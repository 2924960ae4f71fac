#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/input/InputRecording.h"
#include "engine/input/InputSink.h"

namespace engine {

// Passes input on to another sink and writes each event into a recording as it goes, tagged
// with the frame that will dispatch it. Every line is flushed at once, so the recording of a
// process that was killed keeps everything up to its last event (a replay needs its end line
// added first). The stream and the target are not owned.
class InputRecorder : public InputSink {
  public:
    // `nextFrame` answers the number of the frame that will dispatch input arriving now.
    InputRecorder(std::ostream& out, InputSink& target, std::function<unsigned long()> nextFrame,
                  const std::map<std::string, std::string>& header);

    // A fingerprint the program computed after frame `frame`: 16 lower-case hex digits.
    void checkpoint(unsigned long frame, const std::string& text);
    // The last frame that ran; writes the end line. Nothing more is recorded after it.
    void finish(unsigned long lastFrame);

    void touchBegan(int id, Point viewPoint) override;
    void touchMoved(int id, Point viewPoint) override;
    void touchEnded(int id, Point viewPoint) override;
    void touchCancelled(int id, Point viewPoint) override;
    void wheel(Point viewPoint, float lines) override;
    void keyPressed(Key key) override;
    void windowResized(int pixelWidth, int pixelHeight) override;
    void quitRequested() override;

  private:
    void touch(InputRecording::Kind kind, int id, Point viewPoint);
    void write(const InputRecording::Event& event);

    std::ostream& out_;
    InputSink& target_;
    std::function<unsigned long()> nextFrame_;
    bool finished_ = false;
};

}  // namespace engine
