#pragma once

#include <string>
#include <vector>

#include "GameRecord.h"

// Turns the records of a balance run into the report: four PNG charts (score and game-length
// distributions, robots by type, the torch-block stock's dry spells) and a short Markdown
// summary with the figures, all written into one folder.
class BalanceReport {
  public:
    struct Setup {
        int games = 0;
        std::string player;
        unsigned seed = 0;
    };

    BalanceReport(Setup setup, std::vector<GameRecord> records)
        : setup_(std::move(setup)), records_(std::move(records)) {}

    // Writes score.png, days.png, robots.png, torch.png and README.md into `folder` (made when
    // missing). False, with the failed file named in `error`, when something could not be written.
    bool write(const std::string& folder, std::string& error) const;

    // The summary alone, as it goes into README.md.
    std::string markdown() const;

    // The value at quantile q (0 to 1) by the nearest rank; 0 for no values.
    static double quantile(std::vector<double> values, double q);

  private:
    std::vector<double> scores() const;
    std::vector<double> days() const;
    bool writeScoreChart(const std::string& path) const;
    bool writeDaysChart(const std::string& path) const;
    bool writeRobotsChart(const std::string& path) const;
    bool writeTorchChart(const std::string& path) const;

    Setup setup_;
    std::vector<GameRecord> records_;
};
