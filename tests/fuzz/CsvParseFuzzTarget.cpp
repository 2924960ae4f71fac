// Any text through the CSV reader: every field it reports must be readable, and fields asked
// for outside the table must read as empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/CSVParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSVParse parser;
    parser.parseString(text, "\n");
    const unsigned rows = static_cast<unsigned>(parser.table.size());
    const unsigned columns = static_cast<unsigned>(parser.columnCount);
    std::size_t total = 0;
    for (unsigned row = 0; row <= rows; ++row) {
        for (unsigned col = 0; col <= columns; ++col) {
            total += std::string(parser.getData(row, col)).size();
        }
    }
    if (parser.getData(rows, 0)[0] != '\0' || total > size) {
        std::abort();
    }
    return 0;
}
