/*
 * Greedy line filling for UTF-8 text. Each paragraph between newlines is decoded into code points
 * that remember their byte ranges, grouped into segments that may not be broken inside, and the
 * segments are added to the current line while the caller's measure says they fit. Decoding serves
 * only to find break places: the lines themselves are cut from the original bytes. The character
 * tests at the end decide where a segment may stop.
 */
#include "engine/text/LineBreaker.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// One code point and the bytes it came from; a byte that does not start valid UTF-8 stands
// for itself (as U+FFFD) so nothing of the text is lost.
struct Glyph {
    char32_t code;
    std::size_t begin;
    std::size_t end;
};

// The byte ranges follow each other without gaps and cover the whole text, which lets callers cut
// at any glyph's `begin` or `end`.
std::vector<Glyph> decode(std::string_view text) {
    std::vector<Glyph> glyphs;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        // A sequence cut off by the end of the text is invalid too, and testing this first keeps
        // the loop below from reading past the end. For E3 80 82 the loop turns 0x3 into 0xC0 and
        // then 0x3002.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is consumed, so the byte after it gets its own chance: E3 41
            // becomes U+FFFD followed by 'A'.
            glyphs.push_back({0xFFFD, i, i + 1});
            ++i;
            continue;
        }
        glyphs.push_back({code, i, i + length});
        i += length;
    }
    return glyphs;
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// May a line end after `before` and the next begin with `after`?
bool mayBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after)) {
        return false;  // spaces stay at the end of the line they follow
    }
    // Tested before the punctuation rules, so after a space a line may begin with any character
    // that is not itself a space.
    if (isSpace(before)) {
        return true;
    }
    if (LineBreaker::mayNotStartLine(after) || LineBreaker::mayNotEndLine(before)) {
        return false;
    }
    // Two non-CJK characters never part here, which keeps a Latin word in one segment; a Latin
    // letter next to a CJK character may part.
    return LineBreaker::isCjk(before) || LineBreaker::isCjk(after);
}

std::string_view trimTrailingSpaces(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    // The ideographic space (E3 80 80) hangs at a line end as well.
    while (line.size() >= 3 && line.substr(line.size() - 3) == "\xE3\x80\x80") {
        line.remove_suffix(3);
    }
    return line;
}

class ParagraphBreaker {
  public:
    ParagraphBreaker(std::string_view text, float maxWidth, const LineBreaker::Measure& measure,
                     std::vector<std::string>& out)
        : text_(text), maxWidth_(maxWidth), measure_(measure), out_(out) {}

    void run() {
        std::vector<Glyph> glyphs = decode(text_);
        if (glyphs.empty()) {
            out_.emplace_back();
            return;
        }
        std::size_t segmentStart = 0;
        // Segments are half-open glyph ranges. The step with i == size closes the last one, and
        // being tested first it keeps glyphs[i] in range.
        for (std::size_t i = 1; i <= glyphs.size(); ++i) {
            if (i == glyphs.size() || mayBreakBetween(glyphs[i - 1].code, glyphs[i].code)) {
                addSegment(glyphs, segmentStart, i);
                segmentStart = i;
            }
        }
        endLine();
    }

  private:
    // Trailing spaces are left out of the width, so a word that just fits is not pushed down by
    // the space after it.
    bool fits(std::string_view candidate) const {
        return measure_(std::string(trimTrailingSpaces(candidate))) <= maxWidth_;
    }

    // Puts glyphs [first, last) on the current line or starts a new one. At one unit per byte and
    // a limit of 5, "ab cde fg" arrives as "ab ", "cde " and "fg"; "ab cde" measures 6, so "ab" is
    // ended, then "cde fg" measures 6 as well, giving "ab", "cde", "fg".
    void addSegment(const std::vector<Glyph>& glyphs, std::size_t first, std::size_t last) {
        std::size_t begin = glyphs[first].begin;
        std::size_t end = glyphs[last - 1].end;
        if (fits(text_.substr(lineBegin_, end - lineBegin_))) {
            lineEnd_ = end;
            return;
        }
        if (lineEnd_ > lineBegin_) {
            endLine();
            lineBegin_ = lineEnd_ = begin;
            if (fits(text_.substr(begin, end - begin))) {
                lineEnd_ = end;
                return;
            }
        }
        // A segment wider than a whole line: cut it between characters, one at least per line.
        for (std::size_t g = first; g < last; ++g) {
            std::size_t glyphEnd = glyphs[g].end;
            // The first test lets a single glyph wider than the limit stay on a line of its own
            // instead of producing empty lines. What is left after the last cut stays open, so the
            // next segment can still join it.
            if (lineEnd_ > lineBegin_ && !fits(text_.substr(lineBegin_, glyphEnd - lineBegin_))) {
                endLine();
                lineBegin_ = lineEnd_ = glyphs[g].begin;
            }
            lineEnd_ = glyphEnd;
        }
    }

    void endLine() {
        out_.emplace_back(trimTrailingSpaces(text_.substr(lineBegin_, lineEnd_ - lineBegin_)));
        lineBegin_ = lineEnd_;
    }

    std::string_view text_;
    float maxWidth_;
    const LineBreaker::Measure& measure_;
    std::vector<std::string>& out_;
    // Byte offsets of the open line in `text_`; when they are equal, nothing has been placed on it
    // yet.
    std::size_t lineBegin_ = 0;
    std::size_t lineEnd_ = 0;
};

}  // namespace

// Every newline separates two paragraphs, so "a\n" gives "a" and an empty line, and an empty text
// gives one empty line.
std::vector<std::string> LineBreaker::breakLines(const std::string& utf8, float maxWidth,
                                                 const Measure& measure) {
    std::vector<std::string> lines;
    std::string_view rest(utf8);
    while (true) {
        std::size_t newline = rest.find('\n');
        std::string_view paragraph = rest.substr(0, newline);
        // Without a limit the paragraph is copied whole, trailing spaces included, and `measure`
        // is not called.
        if (maxWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            ParagraphBreaker(paragraph, maxWidth, measure, lines).run();
        }
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

// U+FFFD lies outside these ranges, so undecodable bytes hold together like the letters of a Latin
// word.
bool LineBreaker::isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreaker::mayNotStartLine(char32_t c) {
    static constexpr std::u32string_view closing =
        U"、。，．,.:;!?)]}%・：；？！゛゜ヽヾゝゞ々〻ー’”）〕］｝〉》」』】〙〗〟｠»…‥〜～゠"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"ｧｨｩｪｫｯｬｭｮｰ｡､｣％";
    return contains(closing, c);
}

// The full-width currency signs are here because they and full-width digits both count as CJK, and
// a line could otherwise end between the sign and its amount.
bool LineBreaker::mayNotEndLine(char32_t c) {
    static constexpr std::u32string_view opening = U"([{‘“（〔［｛〈《「『【〘〖〝｟«｢＄￥＃";
    return contains(opening, c);
}

}  // namespace engine
