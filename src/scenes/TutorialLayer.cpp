/*
 * Shows numbered how-to pages one at a time, with page_ as the state that the picture, page
 * number, arrows and check mark follow. The arrow handlers change page_ and call showTutorial,
 * which fades the old picture out, swaps it and fades the new one in, while arrows and number
 * change at once. init has to build the nodes before the layer enters the stage, because onEnter
 * already runs the first page turn. The bar closes the layer on the last page only.
 */
#include "scenes/TutorialLayer.h"

#include <algorithm>
#include <string>

#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"

namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr float kIndicatorInset = 24.0f;

using Handler = void (TutorialLayer::*)(engine::Button*, engine::TouchEventType);

// The callback keeps a bare layer pointer, so a button made here must not outlive its layer; here
// they all become its descendants.
engine::Button* pageButton(TutorialLayer* layer, Handler handler, const std::string& picture,
                           engine::Point anchor, engine::Point position) {
    engine::Button* button = Subroutine::myButton(
        position,
        [layer, handler](engine::Button* sender, engine::TouchEventType type) {
            (layer->*handler)(sender, type);
        },
        SoundNames::kButtonTap, 0, picture, "", "", engine::TextureSource::SpriteFrame);
    button->setAnchorPoint(anchor);
    return button;
}

std::string pageText(int page) {
    return std::to_string(page) + "/" + std::to_string(TutorialLayer::kPageCount);
}

}  // namespace

const std::vector<std::string>& TutorialLayer::atlases() {
    static const std::vector<std::string> files{"tutorial-0001.plist", "tutorial-0002.plist"};
    return files;
}

TutorialLayer* TutorialLayer::create() {
    auto* layer = new TutorialLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TutorialLayer::init() {
    if (!initWithBackgroundColor(engine::Color(255, 255, 255, 255))) {
        return false;
    }
    // The layout looks up sprites by frame name, so the atlases are added first.
    atlases_.add(atlases());
    constructLayout();
    page_ = 1;
    return true;
}

void TutorialLayer::constructLayout() {
    const float width = VisibleRect::width();
    engine::Node* bar = constructButtonBar(width);
    const float barHeight = bar->contentSize().height;

    pagePicture_ = engine::Sprite::create();
    // Centres the picture in the space above the bar: with a layer 1000 high and a bar of 100, y
    // is 550, midway between 100 and 1000.
    pagePicture_->setPosition(contentSize().width / 2, (contentSize().height + barHeight) / 2);
    addChild(pagePicture_);

    constructPageIndicator();
    // Added last, so the bar and its buttons lie over a page picture that reaches down to them.
    addChild(bar);
}

engine::Node* TutorialLayer::constructButtonBar(float width) {
    barButton_ = pageButton(this, &TutorialLayer::btnVPressed, "btn_red.png",
                            engine::Point(0.5f, 0), engine::Point(width / 2, 0));
    const engine::Size picture = barButton_->contentSize();
    // Keeps the picture's proportions across the full width: a 600 by 90 picture at width 800
    // gives a height of 120. A picture without width gives 0 instead of a division by zero.
    const float barHeight = picture.width > 0 ? width * picture.height / picture.width : 0;
    barButton_->setContentSize(engine::Size(width, barHeight));

    checkMark_ = engine::Sprite::createWithFrameName("v_symbol.png");
    checkMark_->setPosition(width / 2, barHeight / 2);
    checkMark_->setVisible(false);
    barButton_->addChild(checkMark_);

    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(width, barHeight));
    container->setPosition(0, 0);
    container->addChild(barButton_);
    prevButton_ = pageButton(this, &TutorialLayer::btnPrevPressed, "prev.png",
                             engine::Point(0, 0.5f), engine::Point(0, barHeight / 2));
    container->addChild(prevButton_);
    nextButton_ = pageButton(this, &TutorialLayer::btnNextPressed, "next.png",
                             engine::Point(1, 0.5f), engine::Point(width, barHeight / 2));
    container->addChild(nextButton_);
    return container;
}

void TutorialLayer::constructPageIndicator() {
    pageIndicator_ = engine::Sprite::createWithFrameName("page_indicator_bg.png");
    pageIndicator_->setAnchorPoint(engine::Point(1, 1));
    const engine::Point corner = VisibleRect::rightTop();
    pageIndicator_->setPosition(corner.x - kIndicatorInset, corner.y - kIndicatorInset);
    // Starts clear; the fade-in of the first page turn brings it up.
    pageIndicator_->setOpacity(0);
    addChild(pageIndicator_);

    pageLabel_ = engine::Label::create(pageText(1), Fonts::kNumbers, 40);
    const engine::Size indicatorSize = pageIndicator_->contentSize();
    pageLabel_->setPosition(indicatorSize.width / 2, indicatorSize.height / 2);
    pageIndicator_->addChild(pageLabel_);
}

void TutorialLayer::onEnter() {
    CommonPopupLayer::onEnter();
    AdsController::getInstance()->hideAd("footer");
    showTutorial();
}

void TutorialLayer::onExit() {
    AdsController::getInstance()->showAd("footer");
    CommonPopupLayer::onExit();
}

void TutorialLayer::showTutorial() {
    // A page turned again before the last turn has finished takes over from where it is.
    stopAllActionsByTag(kPageTurnActionTag);
    // Copied so that the swap keeps the page this turn was started for. If next is pressed twice
    // from page 2 before the first fade-out ends, the turn to page 3 is stopped and its picture
    // never appears.
    const int page = page_;
    // Both fades are bound to their own nodes but run as one action on the layer, so stopping the
    // single tag ends them together.
    engine::Action* turn = engine::Together::create(
        {engine::BoundAction::create(
             pagePicture_, engine::Sequence::create({engine::FadeOut::create(kFadeSeconds),
                                                     engine::CallFunction::create(
                                                         [this, page] { showPagePicture(page); }),
                                                     engine::FadeIn::create(kFadeSeconds)})),
         engine::BoundAction::create(
             pageIndicator_, engine::Sequence::create({engine::FadeOut::create(kFadeSeconds),
                                                       engine::FadeIn::create(kFadeSeconds)}))});
    turn->setTag(kPageTurnActionTag);
    runAction(turn);
    // Does not wait for the fades, so a press during a turn meets the arrows of the new page.
    syncPrevNextButtonStatus();
    syncPageIndicator();
}

void TutorialLayer::showPagePicture(int page) {
    // Runs between the fades, while the picture is clear, so the swap is not seen. On failure the
    // former picture and scale stay.
    if (!pagePicture_->setSpriteFrame("no" + std::to_string(page) + ".png")) {
        return;
    }
    const engine::Size frame = pagePicture_->contentSize();
    if (frame.width > 0 && frame.height > 0) {
        // The smaller ratio lets the whole page fit: a 640 by 1136 frame in a 768 by 1024 area
        // gives 1.2 and about 0.9, so 0.9 is used. It is worked out again for each page, as frames
        // may differ in size.
        pagePicture_->setScale(
            std::min(VisibleRect::width() / frame.width, VisibleRect::height() / frame.height));
    }
}

// The branches for the two end pages set one arrow only; the other keeps the visibility it had.
void TutorialLayer::syncPrevNextButtonStatus() {
    if (page_ == 1) {
        prevButton_->setVisible(false);
        checkMark_->setVisible(false);
    } else if (page_ == kPageCount) {
        nextButton_->setVisible(false);
        checkMark_->setVisible(true);
    } else {
        prevButton_->setVisible(true);
        nextButton_->setVisible(true);
        checkMark_->setVisible(false);
    }
}

void TutorialLayer::syncPageIndicator() {
    pageLabel_->setText(pageText(page_));
}

void TutorialLayer::btnVPressed(engine::Button*, engine::TouchEventType type) {
    // On earlier pages a press on the bar does nothing. Removal leads to onExit, which brings the
    // footer advertisement back.
    if (type == engine::TouchEventType::Ended && page_ == kPageCount) {
        removeFromParent();
    }
}

void TutorialLayer::btnPrevPressed(engine::Button*, engine::TouchEventType type) {
    // Together with the upper check in btnNextPressed, this keeps page_ within 1 to kPageCount
    // whatever the arrows show.
    if (type == engine::TouchEventType::Ended && page_ > 1) {
        --page_;
        showTutorial();
    }
}

void TutorialLayer::btnNextPressed(engine::Button*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended && page_ < kPageCount) {
        ++page_;
        showTutorial();
    }
}
