#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"

// A test whose settings store starts empty in a folder of its own and is dropped afterwards,
// so stored switches and counters never leak from one test into the next.
class FreshStore : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = std::filesystem::temp_directory_path() /
                     ("quorvel-app-tests-" + std::to_string(::getpid())) /
                     (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::SettingsStore::openSharedAt(directory_.string());
    }

    void TearDown() override {
        engine::SettingsStore::resetShared();
        std::filesystem::remove_all(directory_);
    }

    // Drops the open store and opens the same file again, as a new run would.
    void restart() {
        engine::SettingsStore::resetShared();
        engine::SettingsStore::openSharedAt(directory_.string());
    }

    std::filesystem::path directory_;
};
