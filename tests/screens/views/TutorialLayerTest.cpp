/*
 * Drives the tutorial pages through simulated taps and checks what the layer shows, plays and
 * passes on. SetUp puts a TutorialLayer on the stage and lets the first page appear; the tests
 * then tap the buttons or the bar and read the layer's state through its accessors. Time moves
 * only on the harness's clock, so fades are checked at exact moments. Closing is seen from
 * outside, as the layer losing its parent and the footer ad being shown again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/TutorialLayer.h"
#include "screens/views/ViewsFixture.h"

// The pages on the stage as the settings menu opens them, with the tap sound audible.
class TutorialLayerTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        pages = TutorialLayer::create();
        ASSERT_NE(pages.get(), nullptr);
        harness.scene()->addChild(pages.get(), 999);
        // Gives the first page time to fade in, so that the tests start from a picture at full
        // opacity.
        harness.advance(0.2);
    }

    struct Look {
        int page;
        bool prev;
        bool next;
        bool check;
    };

    void expectLook(const Look& look) {
        SCOPED_TRACE(testing::Message() << "page " << look.page);
        EXPECT_EQ(pages->currentPage(), look.page);
        EXPECT_EQ(pages->prevButton()->isVisible(), look.prev);
        EXPECT_EQ(pages->nextButton()->isVisible(), look.next);
        EXPECT_EQ(pages->checkMark()->isVisible(), look.check);
        EXPECT_EQ(pages->pageLabel()->text(), std::to_string(look.page) + "/4");
    }

    // The centre is worked out at the moment of the tap, from where the button then stands in the
    // world.
    void tapNext() { harness.tap(worldCentre(pages->nextButton())); }
    void tapPrev() { harness.tap(worldCentre(pages->prevButton())); }
    // The middle of the red bar, clear of the two page buttons.
    void tapBar() { harness.tap(engine::Point(375, 20)); }

    // Holds a reference of its own, so that the layer can still be asked for its parent after it
    // has left the stage.
    engine::RefPtr<TutorialLayer> pages;
};

TEST_F(TutorialLayerTest, LaysOutBarButtonsPictureAndIndicator) {
    // btn_red.png is 375 x 50: stretched to the visible width, the bar is 100 high.
    engine::Button* bar = pages->barButton();
    EXPECT_EQ(bar->worldBoundingBox(), engine::Rect(0, 0, 750, 100));
    EXPECT_EQ(pages->checkMark()->parent(), bar);
    EXPECT_EQ(pages->checkMark()->position(), engine::Point(375, 50));
    // The buttons are 100 x 80 and centred in the bar's height: (100 - 80) / 2 = 10. The next
    // button ends at the right edge, 650 + 100 = 750.
    EXPECT_EQ(pages->prevButton()->worldBoundingBox(), engine::Rect(0, 10, 100, 80));
    EXPECT_EQ(pages->nextButton()->worldBoundingBox(), engine::Rect(650, 10, 100, 80));

    EXPECT_EQ(pages->pagePicture()->position(), engine::Point(375, (1334 + 100) / 2.0f));
    // The margin is 24 to the right and to the top: 750 - 606 - 120 and 1334 - 1250 - 60.
    EXPECT_EQ(pages->pageIndicator()->worldBoundingBox(), engine::Rect(606, 1250, 120, 60));
    EXPECT_EQ(pages->pageLabel()->position(), engine::Point(60, 30));

    // The bar's container lies over the picture and the indicator.
    const auto& children = pages->children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], pages->pagePicture());
    EXPECT_EQ(children[1], pages->pageIndicator());
    EXPECT_EQ(children[2], bar->parent());
}

TEST_F(TutorialLayerTest, PageFadesOutTurnsAndFitsTheVisibleArea) {
    // Entering the stage showed page 1: fitted by min(750 / 600, 1334 / 1200).
    EXPECT_EQ(pages->pagePicture()->frameName(), "no1.png");
    // The width would allow 1.25 and the height about 1.112. The smaller factor wins, so the whole
    // page stays visible.
    EXPECT_FLOAT_EQ(pages->pagePicture()->scale(), 1334.0f / 1200.0f);
    EXPECT_EQ(pages->pagePicture()->opacity(), 255);
    EXPECT_EQ(pages->pageIndicator()->opacity(), 255);

    tapNext();
    EXPECT_EQ(pages->pageLabel()->text(), "2/4");
    // The label has already turned, while the picture needs two steps: faded to 0 by the end of
    // this wait, then back at 255 as no2.png 0.1 s later.
    harness.advance(0.1 - 1.0 / 60);
    EXPECT_EQ(pages->pagePicture()->opacity(), 0);
    EXPECT_EQ(pages->pageIndicator()->opacity(), 0);
    harness.advance(0.1);
    EXPECT_EQ(pages->pagePicture()->frameName(), "no2.png");
    EXPECT_EQ(pages->pagePicture()->opacity(), 255);
    EXPECT_EQ(pages->pageIndicator()->opacity(), 255);
}

TEST_F(TutorialLayerTest, LeafsThroughTheFourPagesAndBack) {
    expectLook({1, false, true, false});
    tapNext();
    expectLook({2, true, true, false});
    tapPrev();
    expectLook({1, false, true, false});

    tapNext();
    tapNext();
    expectLook({3, true, true, false});
    tapNext();
    expectLook({4, true, false, true});
    tapPrev();
    expectLook({3, true, true, false});
    // Four taps on next and two on prev, one sound for each. The test puts no waits between them,
    // so a turn does not depend on the test letting the fade finish.
    EXPECT_EQ(audio.effectsPlayed().size(), 6u);
    for (const std::string& sound : audio.effectsPlayed()) {
        EXPECT_EQ(sound, "button_tap.mp3");
    }
}

TEST_F(TutorialLayerTest, BarClosesOnlyOnTheLastPage) {
    for (int page = 1; page < 4; ++page) {
        tapBar();
        EXPECT_EQ(pages->parent(), harness.scene()) << "page " << page;
        tapNext();
    }
    ASSERT_EQ(pages->currentPage(), 4);
    // On the last page the next button is gone and its place is part of the bar.
    harness.tap(engine::Point(700, 50));
    EXPECT_EQ(pages->parent(), nullptr);
}

TEST_F(TutorialLayerTest, PagesSwallowTouchesAndHideTheFooterWhileUp) {
    int boardTouches = 0;
    addTouchCounter(boardTouches);
    harness.tap(engine::Point(375, 700));
    EXPECT_EQ(boardTouches, 0);
    EXPECT_EQ(ads->hidden, std::vector<std::string>{"footer"});
    EXPECT_TRUE(ads->shown.empty());

    for (int page = 1; page < 4; ++page) {
        tapNext();
    }
    tapBar();
    EXPECT_EQ(ads->shown, std::vector<std::string>{"footer"});
    // The same point as before: with the layer gone, the touch reaches the counter lying beneath
    // it.
    harness.tap(engine::Point(375, 700));
    EXPECT_EQ(boardTouches, 1);
}
