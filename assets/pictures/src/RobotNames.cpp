/*
 * Reads the robot table into a map and looks names up by type and id; load hands the whole file to
 * parse.
 */
#include "RobotNames.h"

#include <fstream>
#include <sstream>
#include <vector>

RobotNames RobotNames::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

RobotNames RobotNames::parse(const std::string& text) {
    RobotNames table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is opened in binary mode, so CRLF line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream row(line);
        std::string field;
        // Stopping at three fields keeps commas in the description from mattering.
        while (fields.size() < 3 && std::getline(row, field, ',')) {
            fields.push_back(field);
        }
        if (fields.size() < 3) {
            continue;
        }
        // When a key is repeated, the later row wins.
        table.names_[fields[0] + "_" + fields[1]] = fields[2];
    }
    return table;
}

std::string RobotNames::name(int type, int id) const {
    auto it = names_.find(std::to_string(type) + "_" + std::to_string(id));
    return it == names_.end() ? std::string() : it->second;
}
