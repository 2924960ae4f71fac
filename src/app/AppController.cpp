/*
 * Loads the player's record from the key-value store and robots.csv into memory and writes changes
 * back through PersistentStoreHelper; unlock flags are instead read from the store on demand. The
 * ranking travels as JSON text through RankingReader and readRanking() into rankedScores, kept
 * best first, and storeScore() inserts into that list and writes it back whole. Text that was not
 * read whole waits in unreadableRanking and moves to its own key just before the next store. The
 * ranking has to be loaded, as init() does, before storeScore() runs, or the new list replaces
 * stored scores it never held.
 */
#include "app/AppController.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string_view>

#include "app/PersistentStoreHelper.h"
#include "engine/platform/SettingsStore.h"
#include "game/CSVParse.h"
#include "game/GamePlayController.h"
#include "game/StoredKeys.h"

namespace {

constexpr const char* kFirstLaunchKey = "key_first_launch";
constexpr const char* kUserDidReviewKey = "key_user_did_review";
constexpr const char* kRankedScoresKey = "key_ranked_scores";
// Followed by the time it was set aside: a stored ranking that could not be read whole.
constexpr const char* kUnreadableRankingKey = "key_ranked_scores_unreadable_";
constexpr int kColorCount = 4;

const char* const kResultTips[] = {
    "Tips:端の方から特殊ブロックを作ろう",
    "Tips:100日経過するごとに工具が1つもらえマス",
    "Tips:12マス以上つなげて特殊ブロックを作ると工具が1つもらえマス",
    "Tips:10個以上の特殊パネルから制作すると中型ロボットができマス",
    "Tips:20個以上の特殊パネルから制作すると大型ロボットができマス",
    "Tips:ロボットは全部で19種類確認していマス",
    "Tips:31マス以上の部品で制作すると...",
};
// Derived from the array, so adding a tip needs no change in the index code: seven tips give 6.
constexpr int kLastTipIndex = static_cast<int>(std::size(kResultTips)) - 1;

// The result is cut at 63 characters plus the terminator, so patterns have to stay short for their
// keys to remain distinct.
std::string formatKey(const char* pattern, int a, int b) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, a, b);
    return key;
}

std::string robotKey(int type, int id) {
    return formatKey("%d_%d", type, id);
}

// Reads the stored ranking without building a document: the ranking needs an array of flat
// objects, so any container below an element ends the parse (the text is then not a ranking).
// Members of the wrong type keep their defaults and the first occurrence of a member counts;
// either way the reader notes that it left something out. A number is a score or a time when
// it is integral and fits (94156.0 reads as 94156; 1.5 and 4294967295 are not read).
class RankingReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RankingReader> {
  public:
    // The base class routes events not overridden here, such as null, booleans and 64-bit
    // integers, to this one, so they count as values that were not taken.
    bool Default() { return value(false); }
    bool Int(int number) { return value(setInt(number)); }
    // RapidJSON reports small non-negative integers here rather than through Int(), so ordinary
    // scores arrive this way; the bound is checked before the cast.
    bool Uint(unsigned number) {
        return number <= static_cast<unsigned>(INT_MAX) ? Int(static_cast<int>(number)) : Default();
    }
    bool Double(double number) {
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined; NaN already fails the first comparison.
        const bool integral =
            std::trunc(number) == number && number >= INT_MIN && number <= INT_MAX;
        return integral ? Int(static_cast<int>(number)) : Default();
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        const bool taken = current_ && depth_ == 2 && field_ == Field::Rank && !seen_[2];
        if (taken) {
            current_->rank.assign(text, length);
            seen_[2] = true;
        }
        return value(taken);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        std::string_view name(text, length);
        // Remembered until the value that follows, after which value() resets it. An unknown name
        // gives None, so its value is skipped without marking the ranking as incomplete.
        field_ = name == "score"  ? Field::Score
                 : name == "time" ? Field::Time
                 : name == "rank" ? Field::Rank
                                  : Field::None;
        return true;
    }
    bool StartObject() {
        ++depth_;
        if (depth_ == 2 && topIsArray_) {
            entries_.emplace_back();
            // Points into entries_, which may reallocate as it grows; that is fine because no
            // entry is added until EndObject() has cleared the pointer.
            current_ = &entries_.back();
            seen_[0] = seen_[1] = seen_[2] = false;
            return true;
        }
        return admitContainer();
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        current_ = nullptr;
        field_ = Field::None;
        return true;
    }
    bool StartArray() {
        ++depth_;
        if (depth_ == 1) {
            topIsArray_ = true;
            return true;
        }
        return admitContainer();
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        field_ = Field::None;
        return true;
    }

    bool topIsArray() const { return topIsArray_; }
    bool tooDeep() const { return tooDeep_; }
    bool leftSomethingOut() const { return leftOut_; }
    std::vector<ScoreModel>& entries() { return entries_; }

  private:
    enum class Field { None, Score, Time, Rank };

    // Every value ends here; `taken` tells whether it went into the entry. An element that is
    // not an object still takes its place, as an entry of defaults.
    bool value(bool taken) {
        if (depth_ == 1 && topIsArray_) {
            entries_.emplace_back();
            leftOut_ = true;
        } else if (depth_ == 2 && field_ != Field::None && !taken) {
            leftOut_ = true;
        }
        field_ = Field::None;
        return true;
    }
    bool admitContainer() {
        // depth_ already counts the new container. Under a top-level array, depth 2 here means an
        // array as an element and depth 3 a container inside an entry; both stop the parse. Under
        // a top-level object one nested level passes, since readRanking() rejects that text anyway
        // for not being an array.
        if (depth_ >= 2 && (topIsArray_ || depth_ > 2)) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool setInt(int number) {
        if (!current_ || depth_ != 2) {
            return false;
        }
        if (field_ == Field::Score && !seen_[0]) {
            current_->score = number;
            // An assignment, not a comparison: it marks the member as seen and returns true. A
            // second "score" in the same object then reaches the final return false and counts as
            // left out.
            return seen_[0] = true;
        }
        if (field_ == Field::Time && !seen_[1]) {
            current_->time = number;
            return seen_[1] = true;
        }
        return false;
    }

    int depth_ = 0;
    bool topIsArray_ = false;
    bool tooDeep_ = false;
    bool leftOut_ = false;
    Field field_ = Field::None;
    ScoreModel* current_ = nullptr;
    bool seen_[3] = {false, false, false};
    std::vector<ScoreModel> entries_;
};

// The first free key for a ranking record that is kept aside, named after the time.
std::string keyForUnreadableRanking() {
    const std::string base = kUnreadableRankingKey + std::to_string(std::time(nullptr));
    std::string key = base;
    // An empty string counts as a free key. Two records set aside within the same second get the
    // plain name and then the name ending in _2.
    for (int copy = 2; !PersistentStoreHelper::getString(key.c_str(), "").empty(); ++copy) {
        key = base + "_" + std::to_string(copy);
    }
    return key;
}

}  // namespace

AppController* AppController::getInstance() {
    // A function-local static is initialised once even if first calls race, and with the object on
    // the heap no destructor runs at exit.
    static AppController* instance = new AppController();
    return instance;
}

void AppController::init() {
    gameOverCounter = 0;
    resultTipsIndex = 0;
    for (int color = 1; color <= kColorCount; ++color) {
        // Every colour's first part is open from the start. Written once: each write is a
        // durable commit, which a start should not pay for what is already on disk.
        if (!doesCenterPartUnlocked(color, 0)) {
            unlockCenterPart(color, 0);
        }
        selectedCenterParts[color] =
            PersistentStoreHelper::getInt(StoredKeys::selectedCenterPart(color).c_str(), 0);
    }
    parseRobotsInfo();
    getRankedScoresFromStorage();
}

// A missing flag reads as true, so this stays true across starts until notTheFirstLaunchAnymore()
// stores false.
bool AppController::isFirstLaunch() {
    return PersistentStoreHelper::getBool(kFirstLaunchKey, true);
}

void AppController::notTheFirstLaunchAnymore() {
    PersistentStoreHelper::storeBool(kFirstLaunchKey, false);
}

// The key pattern has to match the one in doesCenterPartUnlocked(); colour 1, part 0 gives
// key_color_1_part_0_unlocked.
void AppController::unlockCenterPart(int colorCode, int part) {
    PersistentStoreHelper::storeBool(
        formatKey("key_color_%d_part_%d_unlocked", colorCode, part).c_str(), true);
}

bool AppController::doesCenterPartUnlocked(int colorCode, int part) {
    return PersistentStoreHelper::getBool(
        formatKey("key_color_%d_part_%d_unlocked", colorCode, part).c_str(), false);
}

// Updates the map as well as the store, because getSelectedCenterPartWithColorCode() prefers the
// map and would otherwise keep returning the old part.
void AppController::selectColorAndCenterPart(int colorCode, int part) {
    selectedCenterParts[colorCode] = part;
    PersistentStoreHelper::storeInt(StoredKeys::selectedCenterPart(colorCode).c_str(), part);
}

int AppController::getSelectedCenterPartWithColorCode(int colorCode) {
    auto found = selectedCenterParts.find(colorCode);
    if (found != selectedCenterParts.end()) {
        return found->second;
    }
    int part = PersistentStoreHelper::getInt(StoredKeys::selectedCenterPart(colorCode).c_str(), 0);
    selectedCenterParts[colorCode] = part;
    return part;
}

// The days played become the entry's time in the ranking.
void AppController::finishGame(int score, int days) {
    gameOvered();
    storeScore(score, days);
    GamePlayController::swipeGameProgress();
}

void AppController::unlockRobot(int type, int id) {
    PersistentStoreHelper::storeBool(StoredKeys::robotUnlocked(type, id).c_str(), true);
}

bool AppController::doesRobotUnlocked(int type, int id) {
    return PersistentStoreHelper::getBool(StoredKeys::robotUnlocked(type, id).c_str(), false);
}

void AppController::parseRobotsInfo() {
    CSVParse parser(",");
    robotNames.clear();
    if (!parser.openFile("robots.csv")) {
        return;
    }
    for (unsigned row = 0; row < parser.table.size(); ++row) {
        // Joins the first two columns as text, while lookups build the key from integers with
        // robotKey(). A row for type 2, id 5 must therefore read exactly 2 and 5; "02" would never
        // be found.
        std::string key = std::string(parser.getData(row, 0)) + "_" + parser.getData(row, 1);
        robotNames[key] = parser.getData(row, 2);
        robotInfos[key] = parser.getData(row, 3);
    }
}

std::string AppController::robotName(int type, int id) const {
    auto found = robotNames.find(robotKey(type, id));
    return found != robotNames.end() ? found->second : std::string();
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& AppController::getRobotInfo(int type, int id) const {
    static const std::string empty;
    auto found = robotInfos.find(robotKey(type, id));
    return found != robotInfos.end() ? found->second : empty;
}

std::string AppController::robotTypeStr(int type) {
    switch (type) {
        case 2:
            return "中型";
        case 3:
        case 4:
            return "大型";
        default:
            return "小型";
    }
}

// Types 3 and 4 share a label in robotTypeStr() but differ here, 20 against 31. The values for
// types 2 to 4 also appear in kResultTips and have to change together with it.
int AppController::getRequiredChainSizeToUnlockRobotType(int type) {
    switch (type) {
        case 2:
            return 10;
        case 3:
            return 20;
        case 4:
            return 31;
        default:
            return 1;
    }
}

// Keeps the list sorted from best to worst, with a new score placed after equal ones. Given 500,
// 300, 300, a new 300 goes to the end, while 400 goes before the first 300.
void AppController::storeScore(int score, int time) {
    ScoreModel entry{score, time, rankForScore(score)};
    if (rankedScores.empty() || rankedScores.back().score >= score) {
        rankedScores.push_back(entry);
    } else {
        auto place = std::find_if(rankedScores.begin(), rankedScores.end(),
                                  [score](const ScoreModel& m) { return m.score < score; });
        rankedScores.insert(place, entry);
    }
    // Trimming follows the insertion, so a score too low for a full list is appended and dropped
    // again at once.
    while (rankedScores.size() > static_cast<std::size_t>(kMaxRankedScores)) {
        rankedScores.pop_back();
    }
    storeRankedScoresToStorage();
}

// Upper bounds are inclusive: 12000 is D and 12001 is C, 300000 is A and 300001 is S. The letter
// is fixed when the score is stored; a ranking read back keeps its stored letters, so changed
// bounds affect new entries only.
std::string AppController::rankForScore(int score) {
    if (score <= 12000) {
        return "D";
    }
    if (score <= 50000) {
        return "C";
    }
    if (score <= 100000) {
        return "B";
    }
    if (score <= 300000) {
        return "A";
    }
    return "S";
}

// Relies on the best-first order that storeScore() and readRanking() maintain.
int AppController::bestScore() const {
    return rankedScores.empty() ? 0 : rankedScores.front().score;
}

void AppController::getRankedScoresFromStorage() {
    const std::string text = PersistentStoreHelper::getString(kRankedScoresKey, "");
    RankingRead read = readRanking(text);
    // Text that is not JSON gives no entries and leaves the list in memory as it was; JSON that is
    // not a ranking gives an empty list, which replaces it.
    if (read.entries) {
        rankedScores = std::move(*read.entries);
    }
    unreadableRanking = read.whole ? std::string() : text;
}

void AppController::storeRankedScoresToStorage() {
    // Lives until the function returns, so it spans both writes. The old text has to be copied to
    // its own key before kRankedScoresKey is overwritten below.
    const auto batch = PersistentStoreHelper::batch();
    if (!unreadableRanking.empty()) {
        keepUnreadableRanking();
    }
    PersistentStoreHelper::storeString(kRankedScoresKey, writeRankingRecord(rankedScores));
}

void AppController::keepUnreadableRanking() {
    const std::string key = keyForUnreadableRanking();
    PersistentStoreHelper::storeString(key.c_str(), unreadableRanking);
    std::fprintf(stderr,
                 "quorvel: the stored ranking could not be read whole; its text is kept under %s "
                 "in %s\n",
                 key.c_str(), engine::SettingsStore::shared().path().c_str());
    // Cleared so that later stores do not set the same text aside again.
    unreadableRanking.clear();
}

AppController::RankingRead AppController::readRanking(const std::string& text) {
    RankingReader handler;
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    // The iterative flag keeps the parser's nesting state off the call stack, so deeply nested
    // text cannot exhaust it.
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
    RankingRead read;
    // An empty text is a parse error to RapidJSON, yet nothing was lost, so it leaves here with no
    // entries but whole set to true.
    read.whole = text.empty();
    // tooDeep() is tested before the parse error because a refused container ends the parse with
    // an error too. [[1]] and {"a":1} both give an empty ranking, while the cut-off text [1, gives
    // none.
    if (handler.tooDeep() || (!reader.HasParseError() && !handler.topIsArray())) {
        read.entries.emplace();
        return read;
    }
    if (reader.HasParseError()) {
        return read;
    }
    std::vector<ScoreModel>& entries = handler.entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScoreModel& a, const ScoreModel& b) { return a.score > b.score; });
    const auto kept = static_cast<std::size_t>(kMaxRankedScores);
    // Has to be worked out before the resize: 16 entries make it false and then shrink to 15.
    read.whole = !handler.leftSomethingOut() && entries.size() <= kept;
    if (entries.size() > kept) {
        entries.resize(kept);
    }
    read.entries = std::move(entries);
    return read;
}

std::optional<std::vector<ScoreModel>> AppController::readRankingRecord(const std::string& text) {
    return readRanking(text).entries;
}

// The member names must match those RankingReader::Key() recognises. An empty list is written as
// [], which reads back as a whole, empty ranking.
std::string AppController::writeRankingRecord(const std::vector<ScoreModel>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const ScoreModel& entry : entries) {
        writer.StartObject();
        writer.Key("score");
        writer.Int(entry.score);
        writer.Key("time");
        writer.Int(entry.time);
        writer.Key("rank");
        writer.String(entry.rank.c_str(), static_cast<rapidjson::SizeType>(entry.rank.size()));
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool AppController::shouldShowReviewPopup() {
    if (PersistentStoreHelper::getBool(kUserDidReviewKey, false)) {
        return false;
    }
    // True after 2, 6, 10 and so on finished games; init() sets the count back to 0.
    return gameOverCounter % 4 == 2;
}

void AppController::userDidReview() {
    PersistentStoreHelper::storeBool(kUserDidReviewKey, true);
}

std::string AppController::getCurrentResultTips() const {
    // setResultTipsIndex() accepts any number, so an index outside 0 to 6 shows the first tip
    // instead of reading past the array.
    int index = resultTipsIndex >= 0 && resultTipsIndex <= kLastTipIndex ? resultTipsIndex : 0;
    return kResultTips[index];
}

void AppController::nextResultTips() {
    // Wraps after the last tip: 5 moves to 6, and 6 or more goes back to 0.
    resultTipsIndex = resultTipsIndex > kLastTipIndex - 1 ? 0 : resultTipsIndex + 1;
}
