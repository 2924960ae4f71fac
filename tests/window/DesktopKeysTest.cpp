/*
 * Checks what Escape does on a running game screen and how screenshots get their names. Escape
 * closes the front-most screen, or opens the settings menu when none is open; it has no target
 * while a question waits for an answer or once the game has ended. The tests find buttons by the
 * name of their picture, tap them, let the virtual clock run and then count the layers of a type
 * to see what is open.
 */
#include <string>

#include "engine/ui/Button.h"
#include "main/DesktopKeys.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/SettingsLayer.h"
#include "screens/game/GameScreenFixture.h"

// Escape on the real game screen, on the virtual clock: the key taps buttons with real
// touches, so everything a finger would set off happens, one frame later.
class DesktopKeysTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // Brings up the game for each test. The fixture for the ended game leaves this to its
        // test, which has to seed the game first.
        start();
    }

    void escape() {
        keys.handle(engine::Key::Escape);
        harness.advance(1.0);  // the tap, then any slide the screen runs
    }

    template <typename Layer>
    int shown() const {
        return static_cast<int>(harness.findAll<Layer>().size());
    }

    engine::Button* buttonShowing(const std::string& picture) const {
        for (engine::Button* button : harness.findAll<engine::Button>()) {
            // The quotes are part of the search, so a name that is merely the tail of a longer one
            // does not match.
            if (button->description().find("\"" + picture + "\"") != std::string::npos) {
                return button;
            }
        }
        return nullptr;
    }

    void tapButton(const std::string& picture) {
        engine::Button* button = buttonShowing(picture);
        // A failed assertion leaves only this helper, so each test asserts again that the expected
        // layer came up.
        ASSERT_NE(button, nullptr) << picture;
        // A button's position is relative to its parent, so the parent converts it to the world
        // point where the tap must land.
        harness.tap(button->parent()->convertToWorldSpace(button->position()));
        harness.advance(1.0);
    }

    // Has to stay before keys, whose initialiser reads its path.
    TempDirectory shots;
    DesktopKeys keys{engine::Runtime::shared(), shots.path()};
};

TEST_F(DesktopKeysTest, EscapeOpensTheMenuAndClosesItAgain) {
    escape();
    EXPECT_EQ(shown<SettingsLayer>(), 1);
    escape();
    EXPECT_EQ(shown<SettingsLayer>(), 0);
    escape();
    EXPECT_EQ(shown<SettingsLayer>(), 1);
}

TEST_F(DesktopKeysTest, EscapeClosesTheFrontMostScreenOverTheGame) {
    escape();
    tapButton("btn_settings_picture.png");
    ASSERT_EQ(shown<CatalogLayer>(), 1);
    escape();
    EXPECT_EQ(shown<CatalogLayer>(), 0);
    // One press closes one screen: the catalog was in front, so the menu behind it is untouched.
    EXPECT_EQ(shown<SettingsLayer>(), 1) << "the menu the catalog was opened from stays";

    tapButton("btn_settings_credit.png");
    ASSERT_EQ(shown<CreditLayer>(), 1);
    escape();
    EXPECT_EQ(shown<CreditLayer>(), 0);
}

TEST_F(DesktopKeysTest, AQuestionWithoutACloseButtonWaitsForItsAnswer) {
    escape();
    tapButton("btn_settings_retry.png");
    ASSERT_EQ(shown<ConfirmRetryPopup>(), 1);
    // A null target means that the press taps nothing, so it neither answers the question nor
    // falls through to opening the menu.
    EXPECT_EQ(keys.escapeTarget(), nullptr);
    escape();
    EXPECT_EQ(shown<ConfirmRetryPopup>(), 1);
    EXPECT_EQ(shown<SettingsLayer>(), 0) << "no menu opens under the question";
}

TEST_F(DesktopKeysTest, ScreenshotsAreNamedByTimeAndNeverOverwriteEachOther) {
    const std::string first = keys.screenshotPath();
    EXPECT_EQ(first.rfind(shots.path() + "/screenshots/quorvel-", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 4), ".png");
    std::filesystem::create_directories(shots.path() + "/screenshots");
    // screenshotPath() only proposes a name, so the test creates the file itself. The next call
    // comes at almost the same time and must notice that the name is taken.
    std::ofstream(first).put('x');
    const std::string second = keys.screenshotPath();
    EXPECT_NE(second, first);
}

// The game has ended and its message waits hidden for its turn: Escape must not open the menu
// over the ended game.
class EscapeAtTheEndTest : public GameScreenTest {
  protected:
    TempDirectory shots;
    DesktopKeys keys{engine::Runtime::shared(), shots.path()};
};

TEST_F(EscapeAtTheEndTest, EscapeOpensNoMenuOverAnEndedGame) {
    // Seeds before start(), so that the screen comes up with a game that the single drop below can
    // end.
    seedOneMoveFromTheEnd();
    start();
    dropSlotAt(1, Point(5, 5));
    // The game counts as over only after the dropped piece has settled, so the clock runs a little
    // past that time.
    harness.advance(0.1 + GamePlayLayer::kSettleSeconds);
    ASSERT_TRUE(screen->isGameOver());

    EXPECT_EQ(keys.escapeTarget(), nullptr);
    keys.handle(engine::Key::Escape);
    // Gives a tap time to land and a menu time to appear, so an empty result means that none was
    // opened.
    harness.advance(0.3);
    EXPECT_TRUE(harness.findAll<SettingsLayer>().empty());
}
