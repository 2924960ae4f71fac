#pragma once

#include <map>
#include <string>

// The robots' display names from the robot table (robots.csv: type, variant, name, description;
// comma-separated, no header). Only the name is needed, for the name tags. Keys are "type_id".
class RobotNames {
  public:
    // An empty table when the file cannot be read; rows with fewer than three fields are skipped.
    static RobotNames load(const std::string& path);
    static RobotNames parse(const std::string& text);

    // The empty string for a robot the table lacks.
    std::string name(int type, int id) const;
    size_t size() const { return names_.size(); }

  private:
    std::map<std::string, std::string> names_;
};
