/*
 * Checks where text is broken into lines and which characters may stand at a line's start or end.
 * A table gives text, width and expected lines, and the measuring function passed to breakLines()
 * replaces a real font, so the results depend on the rules alone.
 */
#include <gtest/gtest.h>

#include "engine/text/LineBreaker.h"

namespace engine {
namespace {

// Every character (code point) is one unit wide, so limits read as character counts.
float countCodePoints(const std::string& text) {
    float count = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are skipped: あ is E3 81 82 and
        // counts once. The broken bytes \xff and \xfe count one each.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

struct BreakCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

// Forbidden breaks move back: at width 4 the full stop in あいうえ。お would start the second line, so え
// goes down with it and the first line keeps only three characters.
TEST(LineBreakerTest, BreaksLinesByTheRules) {
    const BreakCase cases[] = {
        {"latin at the space", "hello world", 5, {"hello", "world"}},
        {"latin fits", "hello world", 11, {"hello world"}},
        {"spaces at a break are dropped", "ab   cd", 3, {"ab", "cd"}},
        {"long word is cut", "abcdefgh", 3, {"abc", "def", "gh"}},
        {"newline always breaks", "a\nb", 0, {"a", "b"}},
        {"empty line kept", "a\n\nb", 10, {"a", "", "b"}},
        {"empty text", "", 10, {""}},
        {"kana anywhere", "ロボットをつくる", 4, {"ロボット", "をつくる"}},
        {"full stop never starts a line", "あいうえ。お", 4, {"あいう", "え。お"}},
        {"comma never starts a line", "あいう、えお", 3, {"あい", "う、え", "お"}},
        {"closing bracket and small tsu", "「はい」と言った", 3, {"「は", "い」と", "言った"}},
        {"long vowel mark and small kana",
         "スーパーブロック",
         2,
         {"スー", "パー", "ブ", "ロッ", "ク"}},
        {"opening bracket never ends a line", "あい「うえ」", 3, {"あい", "「う", "え」"}},
        {"exclamation stays", "やった！すごい", 3, {"やっ", "た！す", "ごい"}},
        {"latin then kanji", "Score 100点", 6, {"Score", "100点"}},
        {"ideographic space hangs", "あい　うえ", 2, {"あい", "うえ"}},
        {"broken bytes are kept", "\xff\xfe", 1, {"\xff", "\xfe"}},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(LineBreaker::breakLines(c.text, c.width, countCodePoints), c.lines) << c.name;
    }
}

TEST(LineBreakerTest, ClassifiesCharacters) {
    // The last one is half-width katakana, which counts as CJK as well.
    for (char32_t c : {U'あ', U'ア', U'漢', U'、', U'！', U'ｱ'}) {
        EXPECT_TRUE(LineBreaker::isCjk(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'a', U'1', U' ', U'é'}) {
        EXPECT_FALSE(LineBreaker::isCjk(c)) << static_cast<unsigned>(c);
    }
    // Both lists are checked against both rules, so a character barred from starting a line must
    // still be allowed to end one, and the other way round.
    for (char32_t c :
         {U'、', U'。', U'」', U'』', U'）', U'！', U'？', U'ー', U'ゃ', U'ゅ', U'ょ', U'っ'}) {
        EXPECT_TRUE(LineBreaker::mayNotStartLine(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(LineBreaker::mayNotEndLine(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'「', U'『', U'（', U'【'}) {
        EXPECT_TRUE(LineBreaker::mayNotEndLine(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(LineBreaker::mayNotStartLine(c)) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace engine
