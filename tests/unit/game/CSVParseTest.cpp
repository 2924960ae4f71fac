/*
 * Feeds small texts and files to the CSV parser and compares its table, its column count and its
 * return value. Parsing appends to the table, so a check that needs a clean start makes a new
 * parser. Only text closed by a line delimiter becomes a row.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "game/CSVParse.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CSVParse, CutsLinesAndFields) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
        // The widest row counts, not the last one: 5,9 followed by 7 gives 2.
        int columnCount;
    } cases[] = {
        {"one line", "5,9\n", {{"5", "9"}}, 2},
        {"empty line between", "5,9\n\n7\n", {{"5", "9"}, {}, {"7"}}, 2},
        {"no line delimiter", "5,9", {}, 0},
        {"piece after the last delimiter", "1\n2", {{"1"}}, 1},
        {"carriage return stays", "10,250\r\n", {{"10", "250\r"}}, 2},
        {"quoted field", "a,\"b,\"\"c\"\"\",d\n", {{"a", "b,\"c\"", "d"}}, 3},
        {"text after the closing quote", "\"ab\"cd,e\n", {{"abcd", "e"}}, 2},
        {"unclosed quote", "x,\"yz\n", {{"x", "yz"}}, 2},
        {"separator at the end", "a,\n", {{"a", ""}}, 2},
        {"lone separator", ",\n", {{"", ""}}, 2},
        {"nothing trimmed", " a , b \n", {{" a ", " b "}}, 2},
    };
    for (const Case& c : cases) {
        CSVParse parser(",");
        EXPECT_TRUE(parser.parseString(c.text, "\n"));
        EXPECT_EQ(parser.table, c.rows) << c.name;
        EXPECT_EQ(parser.columnCount, c.columnCount) << c.name;
    }
}

TEST(CSVParse, LaterTextAppendsRowsAndMissingFieldsReadEmpty) {
    CSVParse parser;
    parser.parseString("1,2\n", "\n");
    parser.parseString("3\n4,5,6\n", "\n");
    EXPECT_EQ(parser.table, (Rows{{"1", "2"}, {"3"}, {"4", "5", "6"}}));
    EXPECT_EQ(parser.columnCount, 3);
    EXPECT_STREQ(parser.getData(1, 0), "3");
    // A column past the end of a short row and a row past the end of the table both read as an
    // empty string, never as null.
    EXPECT_STREQ(parser.getData(0, 5), "");
    EXPECT_STREQ(parser.getData(9, 0), "");
}

TEST(CSVParse, OpenFileFailsWithAnEmptyTableForMissingOrEmptyFiles) {
    TempDirectory assets;
    assets.write("data/empty.csv", "");
    // The length is given because a plain literal would end at its NUL. The 11 bytes are 4 for the
    // first line, 5 for the second and 2 for the third.
    assets.write("data/nul.csv", std::string("1,2\n3,\0x\n4\n", 11));
    assets.write("data/good.csv", "1,2\n");
    engine::Files& files = engine::Files::shared();
    // Files is shared by the whole test program, so its root and search paths are kept here and
    // put back at the end. The checks between are EXPECTs, which let the test run on to that point
    // after a failure.
    std::string savedRoot = files.assetRoot();
    std::vector<std::string> savedPaths = files.searchPaths();
    files.setAssetRoot(assets.path());
    files.setSearchPaths({"data"});

    for (const char* name : {"missing.csv", "empty.csv", "data", ""}) {
        CSVParse parser;
        EXPECT_FALSE(parser.openFile(name)) << name;
        EXPECT_TRUE(parser.table.empty()) << name;
        EXPECT_EQ(parser.columnCount, 0) << name;
    }
    CSVParse good;
    EXPECT_TRUE(good.openFile("good.csv"));
    EXPECT_EQ(good.table, (Rows{{"1", "2"}}));
    CSVParse nul;
    EXPECT_TRUE(nul.openFile("nul.csv"));
    // What is left is 1,2 with its line end and then 3, without one. That last piece is not
    // closed, so it gives no row.
    EXPECT_EQ(nul.table, (Rows{{"1", "2"}})) << "text ends at the first NUL";

    files.setAssetRoot(savedRoot);
    files.setSearchPaths(savedPaths);
}

}  // namespace
