/*
 * Reads separated text into a table of string fields. Text is cut into lines, then splitFields()
 * walks each line, handing every field to readQuoted() or readPlain(); both return the index where
 * the field stopped, from which the walk continues. Rows may differ in length, and parsing again
 * adds to the rows already there.
 */
#include "game/CSVParse.h"

#include <algorithm>
#include <optional>

#include "engine/platform/Files.h"

namespace {

std::vector<std::string> splitLines(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> lines;
    // An empty delimiter would match at the same place forever.
    if (delimiter.empty()) {
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, start)) {
        lines.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    return lines;
}

}  // namespace

bool CSVParse::openFile(const char* fileName) {
    // A null name becomes an empty one, as a std::string cannot be built from null.
    std::optional<std::string> contents = engine::Files::shared().readAll(fileName ? fileName : "");
    if (!contents || contents->empty()) {
        return false;
    }
    // Text from the first NUL byte on is ignored.
    std::size_t nul = contents->find('\0');
    if (nul != std::string::npos) {
        contents->resize(nul);
    }
    return parseString(*contents, "\n");
}

bool CSVParse::parseString(const std::string& text, const std::string& lineSeparator) {
    for (const std::string& line : splitLines(text, lineSeparator)) {
        std::vector<std::string> fields = splitFields(line);
        // Holds the widest row so far; a blank line adds a row without fields.
        columnCount = std::max(columnCount, static_cast<int>(fields.size()));
        table.push_back(std::move(fields));
    }
    return true;
}

// Points into the table, so the result is good only until that field changes or goes away. Outside
// the table it is an empty string, never null.
const char* CSVParse::getData(unsigned row, unsigned col) const {
    if (row >= table.size() || col >= table[row].size()) {
        return "";
    }
    return table[row][col].c_str();
}

std::vector<std::string> CSVParse::splitFields(const std::string& line) const {
    std::vector<std::string> fields;
    if (line.empty()) {
        return fields;
    }
    std::size_t position = 0;
    while (true) {
        std::string field;
        // A quote is special only as a field's first character. With commas as separators,
        // a,"b,c", gives a, then b,c, then an empty field.
        std::size_t end = line[position] == '"' ? readQuoted(line, field, position + 1)
                                                : readPlain(line, field, position);
        fields.push_back(std::move(field));
        if (end >= line.size()) {
            break;
        }
        position = end + 1;
        if (position >= line.size()) {
            // A separator closing the line gives a last, empty field.
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

std::size_t CSVParse::readPlain(const std::string& line, std::string& field,
                                std::size_t start) const {
    std::size_t end = line.find_first_of(fieldSeparator, start);
    if (end == std::string::npos) {
        end = line.size();
    }
    field = line.substr(start, end - start);
    return end;
}

// Copies up to the closing quote, a doubled quote standing for one; whatever follows the
// closing quote up to the next separator is kept as it is. Without a closing quote the field
// runs to the end of the line.
std::size_t CSVParse::readQuoted(const std::string& line, std::string& field,
                                 std::size_t start) const {
    std::size_t j = start;
    for (; j < line.size(); ++j) {
        if (line[j] == '"') {
            if (j + 1 < line.size() && line[j + 1] == '"') {
                // Skips the first quote of the pair; the append below copies the second.
                ++j;
            } else {
                // Steps past the closing quote, so "ab"cd becomes abcd.
                ++j;
                std::size_t end = line.find_first_of(fieldSeparator, j);
                if (end == std::string::npos) {
                    end = line.size();
                }
                field += line.substr(j, end - j);
                return end;
            }
        }
        field += line[j];
    }
    return j;
}
