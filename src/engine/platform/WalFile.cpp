/*
 * Walks a write-ahead log frame by frame, stops at the first frame whose salts or checksum fail,
 * and tallies the committed transactions by the user version in their page-1 images. `read` fills
 * the tallies, `userVersionOfDatabase` takes the id from the database file, and `belongsTo`
 * compares the two. One running checksum goes from the log's header through each accepted frame,
 * so frames must be taken in file order.
 */
#include "engine/platform/WalFile.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr std::uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr std::uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kUserVersionOffset = 60;
constexpr char kDatabaseMagic[] = "SQLite format 3";

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t littleEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[1]} << 8) | std::uint32_t{bytes[0]};
}

// The running checksum of the log, as SQLite computes it over 8-byte steps.
struct Checksum {
    bool bigEndianWords = false;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;

    // The sums carry over between calls. `s1` takes in the `s0` just updated, so the order of the
    // two lines matters: from zero, the words 1, 2 give 1 and 3, then 3, 4 give 7 and 14. Overflow
    // wraps, and bytes after the last full 8 are ignored.
    void add(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i + 8 <= count; i += 8) {
            const std::uint32_t x0 =
                bigEndianWords ? bigEndian(bytes + i) : littleEndian(bytes + i);
            const std::uint32_t x1 =
                bigEndianWords ? bigEndian(bytes + i + 4) : littleEndian(bytes + i + 4);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
    // The stored sums are big-endian whichever word order the summing uses.
    bool matches(const unsigned char* stored) const {
        return s0 == bigEndian(stored) && s1 == bigEndian(stored + 4);
    }
};

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
// 992.
bool isPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

WalFile WalFile::read(const std::string& path) {
    WalFile log;
    std::ifstream in(path, std::ios::binary);
    unsigned char header[kHeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return log;
    }
    const std::uint32_t magic = bigEndian(header);
    const std::uint32_t pageSize = bigEndian(header + 8);
    if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) ||
        !isPageSize(pageSize)) {
        return log;
    }
    Checksum sum{magic == kMagicBigEndianSums};
    // The header's last 8 bytes hold the sum itself, so only the first 24 are summed.
    sum.add(header, 24);
    if (!sum.matches(header + 24)) {
        return log;
    }
    std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
    std::optional<std::uint32_t> pageOne;
    while (in.read(reinterpret_cast<char*>(frame.data()),
                   static_cast<std::streamsize>(frame.size()))) {
        // SQLite restarts a log by overwriting it from the top, so frames of an earlier round can
        // follow the current ones; their salts differ from the header's.
        if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) {
            break;
        }
        // Only the page number, the commit field and the page are summed; the salts and the stored
        // sum between them are left out.
        sum.add(frame.data(), 8);
        sum.add(frame.data() + kFrameHeaderSize, pageSize);
        if (!sum.matches(frame.data() + 16)) {
            break;
        }
        // A later image of page 1 in the same transaction replaces the earlier one.
        if (bigEndian(frame.data()) == 1) {
            pageOne = bigEndian(frame.data() + kFrameHeaderSize + kUserVersionOffset);
        }
        // A nonzero field here marks the last frame of a transaction. Frames after the last such
        // mark never reach the tallies.
        if (bigEndian(frame.data() + 4) != 0) {
            ++log.transactions;
            if (pageOne) {
                log.pageOneUserVersions.insert(*pageOne);
            } else {
                ++log.transactionsWithoutPageOne;
            }
            pageOne.reset();
        }
    }
    return log;
}

std::uint32_t WalFile::userVersionOfDatabase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[100];
    // `sizeof` counts the terminating zero, which is part of the 16-byte magic in the file.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, kDatabaseMagic, sizeof kDatabaseMagic) != 0) {
        return 0;
    }
    return bigEndian(header + kUserVersionOffset);
}

bool WalFile::belongsTo(std::uint32_t userVersion) const {
    if (userVersion == 0 || transactions == 0) {
        return true;
    }
    // Equal ids collapse in the set: three transactions with id 7 leave {7} and match 7, while ids
    // 7 and 9 match neither.
    return transactionsWithoutPageOne == 0 && pageOneUserVersions.size() == 1 &&
           *pageOneUserVersions.begin() == userVersion;
}

}  // namespace engine
