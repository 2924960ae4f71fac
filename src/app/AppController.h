#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ScoreModel.h"

// The player record for the whole run: the ranking of the best fifteen games with rank letters,
// centre-part unlocks and choices per colour, robot unlocks, the robots' names and descriptions
// from robots.csv, the first-launch flag, the in-memory count of finished games that rations
// prompts, and the rotating result tips. One instance, created on first use, never destroyed;
// everything persistent goes through PersistentStoreHelper.
class AppController {
  public:
    static constexpr int kMaxRankedScores = 15;

    static AppController* getInstance();

    virtual int getGameOverCounter() const { return gameOverCounter; }
    virtual void setGameOverCounter(int value) { gameOverCounter = value; }
    virtual int getResultTipsIndex() const { return resultTipsIndex; }
    virtual void setResultTipsIndex(int value) { resultTipsIndex = value; }

    void init();

    bool isFirstLaunch();
    void notTheFirstLaunchAnymore();

    void unlockCenterPart(int colorCode, int part);
    bool doesCenterPartUnlocked(int colorCode, int part);
    void selectColorAndCenterPart(int colorCode, int part);
    // Works before init() too: a colour not yet known is read from the store.
    int getSelectedCenterPartWithColorCode(int colorCode);

    void unlockRobot(int type, int id);
    bool doesRobotUnlocked(int type, int id);
    void parseRobotsInfo();
    std::string robotName(int type, int id) const;
    const std::string& getRobotInfo(int type, int id) const;
    static std::string robotTypeStr(int type);
    static int getRequiredChainSizeToUnlockRobotType(int type);

    void storeScore(int score, int time);
    static std::string rankForScore(int score);
    std::vector<ScoreModel> getRankedScores() const { return rankedScores; }
    int bestScore() const;
    void getRankedScoresFromStorage();
    // Stores the ranking; a record that was read with something left out is first kept under
    // "key_ranked_scores_unreadable_<time>" (stderr says so), so the new one never replaces it
    // unseen.
    void storeRankedScoresToStorage();

    // A stored ranking record: its entries best first (sorted stably, so equal scores keep their
    // stored order) and the best 15 of them kept; empty for JSON that is not a ranking (not an
    // array, or nested deeper than one), nothing for text that is not JSON. `whole` is false
    // when anything was left out: text that is not a ranking, an element that is not an object,
    // a "score", "time" or "rank" that could not be read, more than 15 entries.
    struct RankingRead {
        std::optional<std::vector<ScoreModel>> entries;
        bool whole = true;
    };
    static RankingRead readRanking(const std::string& text);
    static std::optional<std::vector<ScoreModel>> readRankingRecord(const std::string& text);
    static std::string writeRankingRecord(const std::vector<ScoreModel>& entries);

    void gameOvered() { ++gameOverCounter; }
    // The end of a game: counted, its score ranked, and the saved game deleted.
    void finishGame(int score, int days);
    bool shouldShowPelmoInterstitial() const { return gameOverCounter > 1; }
    bool shouldShowReviewPopup();
    void userDidReview();

    std::string getCurrentResultTips() const;
    void nextResultTips();

    int gameOverCounter = 0;
    int resultTipsIndex = 0;
    std::vector<ScoreModel> rankedScores;
    // The stored record as it was read, while it waits to be kept before the first new ranking
    // is stored; empty when it was read whole.
    std::string unreadableRanking;
    std::map<int, int> selectedCenterParts;
    std::map<std::string, std::string> robotNames;
    std::map<std::string, std::string> robotInfos;

  protected:
    AppController() = default;
    virtual ~AppController() = default;

  private:
    void keepUnreadableRanking();
};
