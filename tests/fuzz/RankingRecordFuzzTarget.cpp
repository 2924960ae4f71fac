// Any stored ranking text: the reader must never assert, keep at most fifteen entries, and what
// it reads must survive being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AppController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = AppController::readRankingRecord(text);
    if (!entries) {
        return 0;
    }
    if (entries->size() > static_cast<std::size_t>(AppController::kMaxRankedScores)) {
        std::abort();
    }
    const auto again =
        AppController::readRankingRecord(AppController::writeRankingRecord(*entries));
    if (!again || again->size() != entries->size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const auto& a = (*entries)[i];
        const auto& b = (*again)[i];
        if (a.score != b.score || a.time != b.time || a.rank != b.rank) {
            std::abort();
        }
    }
    return 0;
}
