/*
 * Turns the compact text of a tune into notes and chords, and MIDI pitches into hertz. Both
 * parsers cut their text with the same word splitter and read note letters with the same
 * pitch-class reader. A piece that cannot be read comes back as an empty optional, and the calling
 * loop then skips the token. Nothing is kept between calls.
 */
#include "synth/Notation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace synth {

namespace {

// The views point into `text`, so the caller's characters must outlive the result. A '|' separates
// words just as a blank does, so bar lines may be written for the eye without affecting the
// timing.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \n\t|", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word may have no separator after it; the search then answers npos, which min
        // cuts down to the text's length.
        const std::size_t end = std::min(text.find_first_of(" \n\t|", start), text.size());
        result.push_back(text.substr(start, end - start));
        at = end;
    }
    return result;
}

// Semitones of a letter above C, with its accidental; `used` answers how many characters.
std::optional<int> pitchClass(std::string_view text, std::size_t& used) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kLetters[text[0] - 'A'];
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        semitone += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    return semitone;
}

std::optional<int> parsePitch(std::string_view text) {
    std::size_t used = 0;
    const std::optional<int> semitone = pitchClass(text, used);
    int octave = 0;
    const char* end = text.data() + text.size();
    // The number must reach the end of the token, so "C4x" is rejected.
    if (!semitone || std::from_chars(text.data() + used, end, octave).ptr != end) {
        return std::nullopt;
    }
    // The +1 is there because MIDI note 0 is the C of octave -1: C4 gives (4 + 1) * 12 + 0 = 60.
    // An accidental may cross the octave: Cb4 has semitone -1 and gives 59, the same key as B3.
    return (octave + 1) * 12 + *semitone;
}

std::optional<double> parseBeats(std::string_view text) {
    // std::stod throws when it finds no number or one out of range, and the catch turns that into
    // an empty result. `used` exposes trailing text such as "1x". Zero and negative lengths are
    // refused, so a line never runs backwards.
    try {
        std::size_t used = 0;
        const double value = std::stod(std::string(text), &used);
        return used == text.size() && value > 0.0 ? std::optional<double>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<Note> Notation::line(std::string_view text, double startBeat) {
    std::vector<Note> notes;
    double beat = startBeat;
    for (std::string_view token : words(text)) {
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::optional<double> beats = parseBeats(token.substr(colon + 1));
        if (!beats) {
            continue;
        }
        const std::string_view name = token.substr(0, colon);
        if (name != "-") {
            const std::optional<int> pitch = parsePitch(name);
            if (!pitch) {
                continue;
            }
            notes.push_back({beat, *pitch, *beats});
        }
        // Rests move the beat on without adding a note: "C4:1 -:0.5 E4:2" from beat 0 gives notes
        // at 0 and 1.5. A skipped token does not reach this line, so what follows it starts
        // earlier.
        beat += *beats;
    }
    return notes;
}

std::vector<Chord> Notation::progression(std::string_view text) {
    std::vector<Chord> chords;
    for (std::string_view token : words(text)) {
        std::size_t used = 0;
        const std::optional<int> semitone = pitchClass(token, used);
        const std::string_view quality = token.substr(used);
        Chord chord;
        if (!semitone) {
            continue;
        }
        // 48 is the C below middle C, so "Am" gets root 57 and sounds 57, 60 and 64. A bare letter
        // keeps the major intervals that Chord starts with.
        chord.root = 48 + *semitone;
        if (quality == "m") {
            chord.intervals = {0, 3, 7};
        } else if (quality == "7") {
            chord.intervals = {0, 4, 7, 10};
        } else if (!quality.empty()) {
            continue;
        }
        chords.push_back(chord);
    }
    return chords;
}

// Equal temperament: twelve semitones double the frequency, so 69 gives 440 Hz and 57 gives 220
// Hz.
double Notation::frequency(double pitch) {
    return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}

}  // namespace synth
