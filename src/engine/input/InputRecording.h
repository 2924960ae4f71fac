#pragma once

#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/InputSink.h"

namespace engine {

// A recorded stretch of input: a header of named values (what the program needs to start the
// same run again), every input event with the frame that dispatched it, checkpoints (a text the
// program computes at a frame, to compare on replay) and the frame the recording ended on.
//
// The text form, one item per line, numbers in the shortest form that reads back exactly:
//
//   quorvel-input 1
//   header <name> <value>          (value: the rest of the line)
//   <frame> down|move|up|cancel <id> <x> <y>
//   <frame> wheel <x> <y> <lines>
//   <frame> key escape|f12|other
//   <frame> resize <width> <height>
//   <frame> check <16 hex digits>  (lower case: a 64-bit fingerprint of what the program stored)
//   end <frame>
//
// Positions are view coordinates, as an InputSink receives them. Frames count from 1 (the
// first step of the run); an event of frame N is handed over just before step N. A line ends
// with "\n" or "\r\n" and holds at most kLongestLine characters.
struct InputRecording {
    enum class Kind { Began, Moved, Ended, Cancelled, Wheel, Key, Resize, Check };

    struct Event {
        unsigned long frame = 0;
        Kind kind = Kind::Began;
        int id = 0;
        Point point;
        float lines = 0;
        Key key = Key::Other;
        int width = 0;
        int height = 0;
        std::string text;

        bool operator==(const Event&) const = default;
    };

    // Far beyond any line the program writes; a file with a longer one is not a recording.
    static constexpr std::size_t kLongestLine = 4096;

    std::map<std::string, std::string> header;
    std::vector<Event> events;
    unsigned long endFrame = 0;

    std::string headerValue(const std::string& name) const;

    static void writeHeader(std::ostream& out, const std::map<std::string, std::string>& header);
    static void writeEvent(std::ostream& out, const Event& event);
    static void writeEnd(std::ostream& out, unsigned long frame);
    void write(std::ostream& out) const;

    // Nothing, with the reason in `error` (with the line number for a bad line), when the text
    // is not a whole recording: one cut short (no "end" line: the program that recorded it was
    // killed) is refused too.
    static std::optional<InputRecording> read(std::istream& in, std::string& error);
};

}  // namespace engine
