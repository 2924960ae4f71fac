/*
 * Turns the text of a move log into games. read() cuts it at line feeds, parseLine() cuts each
 * line at its tabs, and unescape() restores each field. A failure travels up as an empty optional:
 * a bad escape drops its whole line, and read() goes on with the next.
 */
#include "MoveLogReader.h"

#include <fstream>
#include <iterator>

std::vector<StoredGame> MoveLogReader::read(const std::string& path) {
    // A file that cannot be opened gives empty text, and so an empty list of moves.
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<StoredGame> moves;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        if (auto move = parseLine(std::string_view(text).substr(start, end - start))) {
            moves.push_back(std::move(*move));
        }
    }
    return moves;
}

std::optional<StoredGame> MoveLogReader::parseLine(std::string_view line) {
    std::array<std::string, 4> fields;
    std::size_t start = 0;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::size_t tab = line.find('\t', start);
        const bool last = index + 1 == fields.size();
        // The first three fields need a tab after them and the fourth must have none: a line with
        // two tabs fails at the third field, one with four tabs at the fourth.
        if (last != (tab == std::string_view::npos)) {
            return std::nullopt;
        }
        auto field = unescape(line.substr(start, last ? std::string_view::npos : tab - start));
        if (!field) {
            return std::nullopt;
        }
        fields[index] = std::move(*field);
        start = tab + 1;
    }
    return StoredGame{fields[0], {fields[1], fields[2], fields[3]}};
}

std::optional<std::string> MoveLogReader::unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        if (text[i] == 'n') {
            plain += '\n';
        } else if (text[i] == '\\') {
            plain += '\\';
        } else {
            return std::nullopt;
        }
    }
    return plain;
}
