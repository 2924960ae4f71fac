/*
 * Converts input recordings to text and back. The write functions put out one line per item and
 * can be called singly, as a live recorder does, or together through write. Reading takes one
 * bounded line at a time, checks the first against kMagic, then sorts the others by their first
 * word into header values, the end line or events. It gives up at the first bad line, so a caller
 * gets a whole recording or none.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "engine/base/NumberText.h"

namespace engine {

namespace {

// Compared with the whole first line, so changing it makes existing recordings unreadable.
constexpr const char* kMagic = "quorvel-input 1";
constexpr std::size_t kCheckpointDigits = 16;

// These words are the file format. A new kind needs a case here and a place in the list in
// kindNamed, or it cannot be read back.
const char* kindName(InputRecording::Kind kind) {
    switch (kind) {
        case InputRecording::Kind::Began:
            return "down";
        case InputRecording::Kind::Moved:
            return "move";
        case InputRecording::Kind::Ended:
            return "up";
        case InputRecording::Kind::Cancelled:
            return "cancel";
        case InputRecording::Kind::Wheel:
            return "wheel";
        case InputRecording::Kind::Key:
            return "key";
        case InputRecording::Kind::Resize:
            return "resize";
        case InputRecording::Kind::Check:
            return "check";
    }
    return "";
}

// Searches through kindName itself, so that writing and reading share one set of words.
std::optional<InputRecording::Kind> kindNamed(const std::string& name) {
    for (auto kind :
         {InputRecording::Kind::Began, InputRecording::Kind::Moved, InputRecording::Kind::Ended,
          InputRecording::Kind::Cancelled, InputRecording::Kind::Wheel, InputRecording::Kind::Key,
          InputRecording::Kind::Resize, InputRecording::Kind::Check}) {
        if (name == kindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* keyName(Key key) {
    switch (key) {
        case Key::Escape:
            return "escape";
        case Key::F12:
            return "f12";
        case Key::Other:
            return "other";
    }
    return "other";
}

// An unknown name becomes Key::Other and does not fail the line.
Key keyNamed(const std::string& name) {
    if (name == "escape") {
        return Key::Escape;
    }
    return name == "f12" ? Key::F12 : Key::Other;
}

bool isFingerprint(const std::string& text) {
    return text.size() == kCheckpointDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Takes the next word and succeeds only if the number uses all of it: "12x" stops at the x, short
// of end, and is refused. A missing word or a value out of range fails too.
template <typename Number>
bool readNumber(std::istringstream& line, Number& value) {
    std::string word;
    if (!(line >> word)) {
        return false;
    }
    const char* end = word.data() + word.size();
    const auto result = numberFromChars(word.data(), end, value);
    if constexpr (std::is_floating_point_v<Number>) {
        // "nan" and "inf" read as numbers; a touch there would reach the game as a position.
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return result.ec == std::errc() && result.ptr == end;
}

// The fields must be read in the order writeEvent puts them out. The frame and the kind have
// already been taken from the line.
bool readPayload(std::istringstream& line, InputRecording::Event& event) {
    using Kind = InputRecording::Kind;
    switch (event.kind) {
        case Kind::Began:
        case Kind::Moved:
        case Kind::Ended:
        case Kind::Cancelled:
            return readNumber(line, event.id) && readNumber(line, event.point.x) &&
                   readNumber(line, event.point.y);
        case Kind::Wheel:
            return readNumber(line, event.point.x) && readNumber(line, event.point.y) &&
                   readNumber(line, event.lines);
        case Kind::Key: {
            std::string name;
            line >> name;
            event.key = keyNamed(name);
            return !name.empty();
        }
        case Kind::Resize:
            return readNumber(line, event.width) && readNumber(line, event.height);
        case Kind::Check:
            line >> event.text;
            return isFingerprint(event.text);
    }
    return false;
}

// None means the input ended before any character; a blank line is a Line with empty text.
enum class LineRead { Line, TooLong, None };

// One line without its end ("\n", or "\r\n" as an editor on another system may leave it). A
// line is read no further than its bound: an endless one (/dev/zero) must not fill the memory.
LineRead readLine(std::istream& in, std::string& text) {
    text.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    // c has the stream's integer type, not char, so that a byte 0xFF is not mistaken for the end
    // of the input.
    for (auto c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') {
            break;
        }
        // One more than the bound, for a "\r" before the line's end.
        if (text.size() > InputRecording::kLongestLine) {
            return LineRead::TooLong;
        }
        text.push_back(static_cast<char>(c));
    }
    while (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    // With a bound of 4096, 4096 characters and a "\r" make 4097, shrink to 4096 above and pass. A
    // line of 4097 other characters gets through the loop and is caught here.
    if (text.size() > InputRecording::kLongestLine) {
        return LineRead::TooLong;
    }
    // A last line without "\n" still counts as a line.
    return any ? LineRead::Line : LineRead::None;
}

std::string tooLong(int number) {
    return "line " + std::to_string(number) + ": longer than " +
           std::to_string(InputRecording::kLongestLine) + " characters";
}

}  // namespace

// A missing name and an empty value look the same to the caller.
std::string InputRecording::headerValue(const std::string& name) const {
    const auto found = header.find(name);
    return found == header.end() ? std::string() : found->second;
}

void InputRecording::writeHeader(std::ostream& out,
                                 const std::map<std::string, std::string>& header) {
    out << kMagic << '\n';
    for (const auto& [name, value] : header) {
        // read takes the name as one word and skips blanks before the value, so names must not
        // contain spaces, and blanks at the start of a value are lost.
        out << "header " << name << (value.empty() ? "" : " ") << value << '\n';
    }
}

void InputRecording::writeEvent(std::ostream& out, const Event& event) {
    out << event.frame << ' ' << kindName(event.kind);
    switch (event.kind) {
        case Kind::Wheel:
            out << ' ' << shortestText(event.point.x) << ' ' << shortestText(event.point.y) << ' '
                << shortestText(event.lines);
            break;
        case Kind::Key:
            out << ' ' << keyName(event.key);
            break;
        case Kind::Resize:
            out << ' ' << event.width << ' ' << event.height;
            break;
        case Kind::Check:
            out << ' ' << event.text;
            break;
        // The four touch kinds share this form.
        default:
            out << ' ' << event.id << ' ' << shortestText(event.point.x) << ' '
                << shortestText(event.point.y);
            break;
    }
    out << '\n';
}

void InputRecording::writeEnd(std::ostream& out, unsigned long frame) {
    out << "end " << frame << '\n';
}

// Events must already be in frame order, since read refuses a frame that goes back.
void InputRecording::write(std::ostream& out) const {
    writeHeader(out, header);
    for (const Event& event : events) {
        writeEvent(out, event);
    }
    writeEnd(out, endFrame);
}

std::optional<InputRecording> InputRecording::read(std::istream& in, std::string& error) {
    std::string text;
    const LineRead first = readLine(in, text);
    if (first == LineRead::TooLong) {
        error = tooLong(1);
        return std::nullopt;
    }
    if (first == LineRead::None || text != kMagic) {
        error = "not an input recording (the first line must be \"" + std::string(kMagic) + "\")";
        return std::nullopt;
    }
    InputRecording recording;
    int number = 2;
    for (LineRead read; (read = readLine(in, text)) != LineRead::None; ++number) {
        if (read == LineRead::TooLong) {
            error = tooLong(number);
            return std::nullopt;
        }
        if (text.empty()) {
            continue;
        }
        std::istringstream line(text);
        std::string first;
        line >> first;
        if (first == "header") {
            std::string name;
            line >> name;
            std::string value;
            // The value keeps its inner spaces: "header title two words" stores "two words". A
            // repeated name overwrites the earlier value.
            std::getline(line >> std::ws, value);
            recording.header[name] = value;
            continue;
        }
        if (first == "end") {
            if (!readNumber(line, recording.endFrame)) {
                error = "line " + std::to_string(number) + ": bad end frame";
                return std::nullopt;
            }
            // Reading stops here; whatever follows the end line is not looked at.
            return recording;
        }
        Event event;
        // The first word is already off the line, so it gets a stream of its own for readNumber.
        std::istringstream frame(first);
        std::string kind;
        line >> kind;
        const auto parsedKind = kindNamed(kind);
        if (!readNumber(frame, event.frame) || !parsedKind) {
            error = "line " + std::to_string(number) + ": not an event: " + text;
            return std::nullopt;
        }
        event.kind = *parsedKind;
        // Several events may share a frame, but frames never go back: after 7, another 7 or a 9 is
        // accepted and a 6 is refused.
        if (!readPayload(line, event) ||
            (!recording.events.empty() && event.frame < recording.events.back().frame)) {
            error = "line " + std::to_string(number) + ": bad event: " + text;
            return std::nullopt;
        }
        recording.events.push_back(event);
    }
    error = "the recording stops at line " + std::to_string(number - 1) +
            " without its \"end <frame>\" line (cut short: the program that recorded it did not "
            "finish)";
    return std::nullopt;
}

}  // namespace engine
