/*
 * Stores values through PersistentStoreHelper and reads them back, across a reopened store, after
 * deletion, and as lists kept in text form. Each read passes a default that differs from the
 * stored value, so a lost value cannot pass for a kept one. The list test also reads and writes
 * the raw string under the same key, which pins down the stored format.
 */
#include <gtest/gtest.h>

#include "app/PersistentStoreHelper.h"
#include "unit/game/GameTestSupport.h"

namespace {

using PersistentStore = GameTest;

TEST_F(PersistentStore, ValuesAndDefaultsSurviveARestart) {
    EXPECT_TRUE(PersistentStoreHelper::getBool("key_first_launch", true));
    PersistentStoreHelper::storeBool("key_first_launch", false);
    PersistentStoreHelper::storeInt("in_game_tutorial_step", 4);
    PersistentStoreHelper::storeString("key_ranked_scores", "[]");
    restart();
    EXPECT_FALSE(PersistentStoreHelper::getBool("key_first_launch", true));
    EXPECT_EQ(PersistentStoreHelper::getInt("in_game_tutorial_step", 0), 4);
    EXPECT_EQ(PersistentStoreHelper::getString("key_ranked_scores", "x"), "[]");
}

TEST_F(PersistentStore, DeletingGivesBackTheCallersDefault) {
    // Deleting a key that was never stored must be harmless.
    PersistentStoreHelper::deleteValueForKey("never_set");
    PersistentStoreHelper::storeInt("drag_move_counter", 9);
    PersistentStoreHelper::deleteValueForKey("drag_move_counter");
    EXPECT_EQ(PersistentStoreHelper::getInt("drag_move_counter", -1), -1);
}

TEST_F(PersistentStore, IntListsAreStoredAsCommaSeparatedDecimals) {
    PersistentStoreHelper::storeIntVector("list", {4, -2, 10});
    EXPECT_EQ(PersistentStoreHelper::getString("list", ""), "4,-2,10");
    EXPECT_EQ(PersistentStoreHelper::getIntVector("list", {}), (std::vector<int>{4, -2, 10}));

    struct Case {
        const char* stored;
        std::vector<int> expected;
    } cases[] = {
        {"", {7, 7}},          // no pieces: the default
        {"3,x,5", {3, 0, 5}},  // not a number: 0
        {"1,2,", {1, 2}},      // a trailing comma adds nothing
        {" 8,+9,-0", {8, 9, 0}},
    };
    // Each case overwrites the same key, and the default {7, 7} equals no parsed result.
    for (const Case& c : cases) {
        PersistentStoreHelper::storeString("list", c.stored);
        EXPECT_EQ(PersistentStoreHelper::getIntVector("list", {7, 7}), c.expected) << c.stored;
    }
    // An empty list reads back as the caller's default, so it cannot be told apart from a missing
    // one.
    PersistentStoreHelper::storeIntVector("list", {});
    EXPECT_EQ(PersistentStoreHelper::getIntVector("list", {1}), (std::vector<int>{1}));
}

}  // namespace
