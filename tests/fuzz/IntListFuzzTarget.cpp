// Any stored text read as a list of integers: decoding never fails, and a list that was decoded
// reads back the same after it is stored again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/PersistentStoreHelper.h"
#include "engine/platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::SettingsStore::openSharedAt("");
        return true;
    }();
    (void)ready;

    const std::vector<int> fallback{7};
    PersistentStoreHelper::storeString("fuzz_list",
                                       std::string(reinterpret_cast<const char*>(data), size));
    const auto decoded = PersistentStoreHelper::getIntVector("fuzz_list", fallback);
    if (decoded.size() > size + 1) {
        std::abort();
    }
    if (decoded != fallback) {
        PersistentStoreHelper::storeIntVector("fuzz_list", decoded);
        if (PersistentStoreHelper::getIntVector("fuzz_list", fallback) != decoded) {
            std::abort();
        }
    }
    return 0;
}
