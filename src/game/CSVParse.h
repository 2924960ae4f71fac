#pragma once

#include <string>
#include <vector>

// Turns comma-separated text into a table of string fields, row by row. Quoted fields may hold
// the separator and doubled quotes ("b,""c""" reads as b,"c"); nothing is trimmed, so a
// carriage return before a line feed stays at the end of the last field. Each reader owns its
// parser, fills it once and reads fields by row and column.
class CSVParse {
  public:
    explicit CSVParse(std::string separator = ",") : fieldSeparator(std::move(separator)) {}

    // Reads a file found through the asset search paths. False, with nothing added, when the
    // file is missing, unreadable or empty.
    bool openFile(const char* fileName);
    // Appends one row per line: only text followed by `lineSeparator` makes a line, so text
    // without it gives no rows and a piece after the last separator is ignored.
    bool parseString(const std::string& text, const std::string& lineSeparator);
    // The field, or "" when the row or the column is not there.
    const char* getData(unsigned row, unsigned col) const;

    std::vector<std::vector<std::string>> table;
    std::string fieldSeparator;
    int columnCount = 0;

  private:
    std::vector<std::string> splitFields(const std::string& line) const;
    std::size_t readPlain(const std::string& line, std::string& field, std::size_t start) const;
    std::size_t readQuoted(const std::string& line, std::string& field, std::size_t start) const;
};
