/*
 * Boils the records of many played games down to four charts and a Markdown summary in one folder.
 * Figures are copied from the records into plain vectors, which the free helpers turn into
 * histograms, quantiles, means and table cells; the charts and the text share these helpers, so
 * their figures agree. write() ties it together: it draws the charts, then writes the text from
 * markdown(), and stops at the first file that fails. A run without games still gives a full
 * report of zeros.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "BarChart.h"
#include "app/AppController.h"

namespace {

// Sets the row order of the rank table. Each text is also the key for looking up counts made with
// AppController::rankForScore.
constexpr const char* kRanks[] = {"S", "A", "B", "C", "D"};
// Indexed by the robot type itself, 1 to 4; the empty entry at 0 keeps the numbers aligned.
constexpr const char* kRobotTypes[] = {"", "type 1 (1-9 blocks)", "type 2 (10-19)",
                                       "type 3 (20-30)", "type 4 (31+)"};

// Bin k counts the values from k * width up to, but not including, (k + 1) * width. With a width
// of 500, the value 500 falls in bin 1.
struct Histogram {
    double width = 1;
    std::vector<double> counts;
};

// Bins of a round width, from 0, wide enough for whole numbers.
Histogram histogramOf(const std::vector<double>& values, int aimedBins) {
    Histogram histogram;
    const double largest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    // The aimed count is only a guide, as the width is rounded up to a round step: a largest score
    // of 12345 with 40 bins gives 308.6, so a width of 500. The floor of 1 keeps bins from being
    // narrower than one whole number.
    histogram.width = std::max(1.0, BarChart::niceStep(std::max(largest, 1.0), aimedBins));
    // The extra bin takes a largest value that lies right on an edge: 1000 at width 50 has index
    // 20 and needs 21 bins. With no values it leaves one empty bin.
    histogram.counts.assign(static_cast<std::size_t>(largest / histogram.width) + 1, 0);
    for (double value : values) {
        ++histogram.counts[static_cast<std::size_t>(std::max(0.0, value) / histogram.width)];
    }
    return histogram;
}

// 20000 as "20k", 2500 as "2.5k", 1500000 as "1.5M".
std::string compact(double value) {
    char buffer[32];
    if (value >= 1e6) {
        std::snprintf(buffer, sizeof buffer, "%gM", value / 1e6);
    } else if (value >= 1e3) {
        std::snprintf(buffer, sizeof buffer, "%gk", value / 1e3);
    } else {
        std::snprintf(buffer, sizeof buffer, "%g", value);
    }
    return buffer;
}

std::vector<std::string> edgeLabels(const Histogram& histogram) {
    std::vector<std::string> labels;
    // One more label than there are bins, because the labels name the edges: three bins of width
    // 500 need 0, 500, 1k and 1.5k.
    for (std::size_t k = 0; k <= histogram.counts.size(); ++k) {
        labels.push_back(compact(static_cast<double>(k) * histogram.width));
    }
    return labels;
}

// Marker positions are counted in bars, so each quantile is divided by the bin width: a median of
// 750 at width 500 lands at 1.5, the middle of the second bar. The rising order matters to the
// label placing in BarChart::writePng.
void markQuartiles(BarChart& chart, const std::vector<double>& values, double width) {
    chart.addMarker(BalanceReport::quantile(values, 0.25) / width, "q1");
    chart.addMarker(BalanceReport::quantile(values, 0.5) / width, "median");
    chart.addMarker(BalanceReport::quantile(values, 0.75) / width, "q3");
}

double mean(const std::vector<double>& values) {
    return values.empty() ? 0
                          : std::accumulate(values.begin(), values.end(), 0.0) /
                                static_cast<double>(values.size());
}

// A whole of 0 gives "0.0 %" instead of a division by zero. A ready-made fraction is passed with a
// whole of 1.0, so 0.125 becomes "12.5 %".
std::string percent(double part, double whole) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return buffer;
}

std::string fixed(double value, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Builds one table row whose cells must stay in the order of the header in markdown(): min, q1,
// median, q3, max, mean. Quantiles 0 and 1 serve as minimum and maximum.
std::string spreadRow(const std::string& name, const std::vector<double>& values) {
    std::ostringstream row;
    row << "| " << name;
    for (double q : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        row << " | " << BarChart::formatNumber(BalanceReport::quantile(values, q));
    }
    row << " | " << BarChart::formatNumber(std::round(mean(values))) << " |\n";
    return row.str();
}

// The torch-block figures of a run.
struct TorchFigures {
    int gamesRunDry = 0;
    int gamesEndedDry = 0;
    std::vector<double> spellLengths;
    std::vector<double> longestSpells;  // of the games that ran dry
    std::vector<double> dryShare;       // share of each game's days spent at 0
    std::vector<double> spellsPerGame;
};

// Spell lengths are pooled over all games, while the spell count and dry share get one entry per
// game. A game with many spells thus weighs more in the pooled lengths.
TorchFigures torchFigures(const std::vector<GameRecord>& records) {
    TorchFigures figures;
    for (const GameRecord& record : records) {
        const std::vector<int> spells = record.drySpells();
        figures.spellsPerGame.push_back(static_cast<double>(spells.size()));
        if (!record.torchStock.empty() && record.torchStock.back() <= 0) {
            ++figures.gamesEndedDry;
        }
        if (spells.empty()) {
            // Games that never ran dry add a share of 0, so that the mean is over all games: 0, 0
            // and 0.3 average 0.1, not 0.3.
            figures.dryShare.push_back(0);
            continue;
        }
        ++figures.gamesRunDry;
        int dryDays = 0;
        for (int spell : spells) {
            figures.spellLengths.push_back(spell);
            dryDays += spell;
        }
        figures.longestSpells.push_back(*std::max_element(spells.begin(), spells.end()));
        // Spells of 2 and 3 in a game with 50 stock entries give 5 / 50 = 0.1.
        figures.dryShare.push_back(static_cast<double>(dryDays) /
                                   static_cast<double>(record.torchStock.size()));
    }
    return figures;
}

}  // namespace

double BalanceReport::quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Scaling by size - 1 maps q = 1 to the last element, never past it. The result is a value
    // from the data, not an average: with four values the median index 1.5 rounds to 2, the third
    // smallest.
    const auto index = static_cast<std::size_t>(
        std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1)));
    return values[index];
}

std::vector<double> BalanceReport::scores() const {
    std::vector<double> values;
    for (const GameRecord& record : records_) {
        values.push_back(record.score);
    }
    return values;
}

std::vector<double> BalanceReport::days() const {
    std::vector<double> values;
    for (const GameRecord& record : records_) {
        values.push_back(record.days);
    }
    return values;
}

bool BalanceReport::writeScoreChart(const std::string& path) const {
    const std::vector<double> values = scores();
    const Histogram histogram = histogramOf(values, 40);
    BarChart chart("Score at game over", "score", "games");
    chart.setHistogram(edgeLabels(histogram), histogram.counts);
    markQuartiles(chart, values, histogram.width);
    chart.setNote({std::to_string(records_.size()) + " games, " + setup_.player + " player",
                   "median " + BarChart::formatNumber(quantile(values, 0.5)),
                   "best " + BarChart::formatNumber(quantile(values, 1.0))});
    return chart.writePng(path);
}

bool BalanceReport::writeDaysChart(const std::string& path) const {
    const std::vector<double> values = days();
    const Histogram histogram = histogramOf(values, 40);
    BarChart chart("Game length", "days (moves) until game over", "games");
    chart.setHistogram(edgeLabels(histogram), histogram.counts);
    markQuartiles(chart, values, histogram.width);
    chart.setNote({"median " + BarChart::formatNumber(quantile(values, 0.5)) + " days",
                   "longest " + BarChart::formatNumber(quantile(values, 1.0)) + " days"});
    return chart.writePng(path);
}

bool BalanceReport::writeRobotsChart(const std::string& path) const {
    std::vector<std::string> labels;
    std::vector<double> perGame;
    // At least 1, so a run without games draws bars of 0 instead of dividing by zero.
    const double games = static_cast<double>(std::max<std::size_t>(records_.size(), 1));
    double all = 0;
    for (std::size_t type = 1; type <= 4; ++type) {
        double total = 0;
        for (const GameRecord& record : records_) {
            total += record.robotsByType[type];
        }
        all += total;
        labels.emplace_back(kRobotTypes[type]);
        perGame.push_back(total / games);
    }
    BarChart chart("Robots built, by type", "robot type (super-chain size)", "robots per game");
    chart.setCategories(labels, perGame);
    chart.setNote({"all types: " + fixed(all / games) + " per game"});
    return chart.writePng(path);
}

bool BalanceReport::writeTorchChart(const std::string& path) const {
    const TorchFigures figures = torchFigures(records_);
    const Histogram histogram = histogramOf(figures.spellLengths, 30);
    BarChart chart("Torch-block stock: dry spells", "days in a row with no torch block",
                   "dry spells");
    chart.setHistogram(edgeLabels(histogram), histogram.counts);
    // Without any spell the quantile would be 0 and put a meaningless median marker on the axis.
    if (!figures.spellLengths.empty()) {
        chart.addMarker(quantile(figures.spellLengths, 0.5) / histogram.width, "median");
    }
    const double games = static_cast<double>(records_.size());
    // The first two are shares of games; the third averages per-game fractions, hence the whole of
    // 1.0.
    chart.setNote({"stock hit 0 in " + percent(figures.gamesRunDry, games) + " of games",
                   "ended with 0 in " + percent(figures.gamesEndedDry, games),
                   "days at 0: " + percent(mean(figures.dryShare), 1.0) + " of play"});
    return chart.writePng(path);
}

// The image links use the file names that write() gives the charts, so a rename has to be made in
// both places.
std::string BalanceReport::markdown() const {
    const std::vector<double> scoreValues = scores();
    const std::vector<double> dayValues = days();
    const double games = static_cast<double>(records_.size());
    std::ostringstream text;
    text << "# Balance report\n\n"
         << records_.size() << " games played by the " << setup_.player
         << " player on the rules alone, game k seeded with " << setup_.seed
         << " + k, each with a fresh settings store. Made by\n`quorvel-balance --games "
         << setup_.games << " --player " << setup_.player << " --seed " << setup_.seed
         << "`; the same command gives the same figures.\n\n";

    text << "## Score and game length\n\n"
         << "| | min | q1 | median | q3 | max | mean |\n|---|---|---|---|---|---|---|\n"
         << spreadRow("score", scoreValues) << spreadRow("days", dayValues) << "\n"
         << "![Score at game over](score.png)\n\n![Game length](days.png)\n\n";

    std::map<std::string, int> ranks;
    for (double score : scoreValues) {
        ++ranks[AppController::rankForScore(static_cast<int>(score))];
    }
    text << "## Ranks reached\n\n| rank | games | share |\n|---|---|---|\n";
    // Looking up a rank that no game reached inserts it with a count of 0, so all five ranks get a
    // row.
    for (const char* rank : kRanks) {
        text << "| " << rank << " | " << ranks[rank] << " | " << percent(ranks[rank], games)
             << " |\n";
    }

    text << "\n## Robots\n\n| type | robots | per game | games with one or more |\n"
         << "|---|---|---|---|\n";
    std::vector<double> robotsPerGame;
    for (const GameRecord& record : records_) {
        robotsPerGame.push_back(record.robots());
    }
    for (std::size_t type = 1; type <= 4; ++type) {
        int total = 0;
        int withOne = 0;
        for (const GameRecord& record : records_) {
            total += record.robotsByType[type];
            withOne += record.robotsByType[type] > 0 ? 1 : 0;
        }
        // games is a double, so the integer total is not cut off in the division: 5 robots in 2
        // games print as 2.50.
        text << "| " << kRobotTypes[type] << " | " << total << " | "
             << fixed(games > 0 ? total / games : 0) << " | " << percent(withOne, games) << " |\n";
    }
    text << "\nRobots per game: mean " << fixed(mean(robotsPerGame)) << ", median "
         << BarChart::formatNumber(quantile(robotsPerGame, 0.5)) << ", most "
         << BarChart::formatNumber(quantile(robotsPerGame, 1.0)) << ".\n\n"
         << "![Robots built, by type](robots.png)\n\n";

    const TorchFigures torch = torchFigures(records_);
    text << "## Torch-block stock\n\n"
         << "- The stock hit 0 in " << torch.gamesRunDry << " games ("
         << percent(torch.gamesRunDry, games) << "); " << torch.gamesEndedDry << " games ("
         << percent(torch.gamesEndedDry, games) << ") ended with it at 0.\n"
         << "- Dry spells per game: mean " << fixed(mean(torch.spellsPerGame))
         << "; a spell lasts a median of "
         << BarChart::formatNumber(quantile(torch.spellLengths, 0.5)) << " days (q3 "
         << BarChart::formatNumber(quantile(torch.spellLengths, 0.75)) << ", longest "
         << BarChart::formatNumber(quantile(torch.spellLengths, 1.0)) << ").\n"
         << "- Share of the days played with no torch block: " << percent(mean(torch.dryShare), 1.0)
         << " on average over all games.\n\n"
         << "![Torch-block stock: dry spells](torch.png)\n";
    return text.str();
}

bool BalanceReport::write(const std::string& folder, std::string& error) const {
    std::error_code code;
    // This overload reports failure through code instead of throwing; a folder that could not be
    // made shows up as a failed write of the first chart.
    std::filesystem::create_directories(folder, code);
    const std::filesystem::path root(folder);
    struct Chart {
        const char* file;
        bool (BalanceReport::*draw)(const std::string&) const;
    };
    for (const Chart& chart : {Chart{"score.png", &BalanceReport::writeScoreChart},
                               Chart{"days.png", &BalanceReport::writeDaysChart},
                               Chart{"robots.png", &BalanceReport::writeRobotsChart},
                               Chart{"torch.png", &BalanceReport::writeTorchChart}}) {
        const std::string path = (root / chart.file).string();
        if (!(this->*chart.draw)(path)) {
            error = path;
            return false;
        }
    }
    const std::string summary = (root / "README.md").string();
    std::ofstream out(summary);
    out << markdown();
    // Closing flushes what is still buffered, so a late failure such as a full disk is seen by the
    // check below.
    out.close();
    if (!out) {
        error = summary;
        return false;
    }
    return true;
}
