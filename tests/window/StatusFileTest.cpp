/*
 * Drives a StatusFile through a first write, an unchanged refresh and a changed one, and tells
 * from inode numbers and an already open stream whether the file was replaced or left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "main/StatusFile.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

std::string contents(std::istream& in) {
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// A watcher that opened the file keeps reading the whole text it opened while the program
// writes the next one, and the file is written again only when its text changes.
TEST(StatusFileTest, EachTextReplacesTheFileWholeAndOnlyWhenItChanges) {
    TempDirectory dir;
    const std::string path = dir.file("status.txt");
    std::string text = "screen game\nbackground no\ntime 3\n";
    // The lambda holds a reference, so assigning to text below changes what the next refresh()
    // writes.
    StatusFile status(path, [&text] { return text; });
    ASSERT_TRUE(status.refresh());
    const ino_t first = inodeOf(path);
    ASSERT_TRUE(status.refresh());
    EXPECT_EQ(inodeOf(path), first) << "the same text was written again";

    // Opened before the second text is written, so this stream stays with the first file even
    // after the path leads to another.
    std::ifstream opened(path);
    text = "screen rewarded video\nbackground yes\ntime 3\ncountdown 4\n";
    ASSERT_TRUE(status.refresh());
    EXPECT_EQ(contents(opened), "screen game\nbackground no\ntime 3\n");
    std::ifstream again(path);
    EXPECT_EQ(contents(again), text);
    // Only status.txt itself may remain in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "the text written beside it was left";

    // "count" is the beginning of "countdown" but no name of its own, so it must give an empty
    // value, not a partial match.
    const struct {
        const char* name;
        const char* value;
    } lines[] = {{"screen", "rewarded video"}, {"countdown", "4"}, {"time", "3"}, {"count", ""}};
    for (const auto& line : lines) {
        EXPECT_EQ(StatusFile::valueOf(text, line.name), line.value) << line.name;
    }
    EXPECT_FALSE(StatusFile(dir.file("no/such/folder/status.txt"), [] { return "x"; }).refresh());
}
