/*
 * Shows pages of centre parts, lets the player select an unlocked one and offers a video for a
 * locked one. An item number ties everything together: it is the button's tag, it yields the
 * colour and part, and it finds the button again after a change. `AppController` holds what is
 * unlocked and selected, and the pictures are drawn from that record. Page changes build a fresh
 * panel and hand it to `panels_`, which refuses new ones while busy. The video's reward may arrive
 * after the layer is gone, so its callback reaches the layer through a shared pointer that the
 * destructor clears.
 */
#include "scenes/ShapeUnlockLayer.h"

#include <algorithm>

#include "app/AppController.h"
#include "app/Palette.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/Utils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/BlockModel.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"
#include "scenes/Block.h"
#include "scenes/ModalOverlay.h"
#include "scenes/PageButtonBar.h"

namespace {

const char* const kCenterPartEvent = "notification_select_center_part";
const char* const kRewardedPlacement = "char_unlock";
const char* const kLockedPicture = "item_locked.png";
const char* const kUnlockedPicture = "item_unlocked.png";
const char* const kSelectedPicture = "item_selected.png";
const engine::Color kWhite(255, 255, 255, 255);
constexpr float kNoticeInset = 64.0f;
constexpr float kNoticeGap = 32.0f;
constexpr float kPanelTopMargin = 24.0f;
constexpr float kPanelSideMargin = 8.0f;
constexpr float kPopupCloseY = 32.0f;
constexpr int kPopupZOrder = 999;
constexpr int kRows = 4;
constexpr int kColumns = 2;

}  // namespace

// The holder is shared with the video callbacks, which keep it alive after the layer. It contains
// a plain pointer, so it does not keep the layer itself alive.
ShapeUnlockLayer::ShapeUnlockLayer() : self_(std::make_shared<ShapeUnlockLayer*>(this)) {}

// Clears the shared pointer, so that a callback still pending finds nullptr and leaves the layer
// alone.
ShapeUnlockLayer::~ShapeUnlockLayer() {
    *self_ = nullptr;
}

const std::vector<std::string>& ShapeUnlockLayer::atlases() {
    static const std::vector<std::string> files{"block_unlock-0001.plist",
                                                "gear_extension-0001.plist"};
    return files;
}

ShapeUnlockLayer* ShapeUnlockLayer::create() {
    auto* layer = new ShapeUnlockLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShapeUnlockLayer::init() {
    if (!initWithBackgroundColor(kWhite)) {
        return false;
    }
    // Must come before the layout, which looks up frames and creates buttons from these atlases.
    atlases_.add(atlases());
    page_ = 1;
    pageCount_ = kPageCount;
    constructLayout();
    return true;
}

void ShapeUnlockLayer::onEnter() {
    CommonPopupLayer::onEnter();
    // The footer advertisement is hidden for as long as the layer is on the stage; `onExit` brings
    // it back, so the two calls must stay paired.
    AdsController::getInstance()->hideAd("footer");
}

void ShapeUnlockLayer::onExit() {
    AdsController::getInstance()->showAd("footer");
    CommonPopupLayer::onExit();
}

const char* ShapeUnlockLayer::itemPicture(int colorCode, int part) {
    AppController* record = AppController::getInstance();
    // Selection is tested first, because a selected part that is also unlocked would otherwise
    // show the plain unlocked picture.
    if (record->getSelectedCenterPartWithColorCode(colorCode) == part) {
        return kSelectedPicture;
    }
    return record->doesCenterPartUnlocked(colorCode, part) ? kUnlockedPicture : kLockedPicture;
}

void ShapeUnlockLayer::constructLayout() {
    const engine::Size size = contentSize();
    const PageButtonBar::Parts bar = PageButtonBar::build(
        size.width,
        [this](engine::Button* sender, engine::TouchEventType type) { btnVPressed(sender, type); },
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnPrevPressed(sender, type);
        },
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnNextPressed(sender, type);
        });
    barButton_ = bar.bar;
    prevButton_ = bar.prev;
    nextButton_ = bar.next;
    addChild(bar.container);

    engine::Label* notice =
        engine::Label::create("動画広告を見ると\n新しいパネルが追加されます。", Fonts::kText, 40,
                              engine::Size(), engine::TextAlign::Center);
    notice->setTextColor(Palette::kPanelText);
    // Anchored by its top edge, so the label's y is its top and its height can be taken straight
    // off below.
    notice->setAnchorPoint(engine::Point(0.5f, 1));
    notice->setPosition(size.width / 2, size.height - kNoticeInset);
    addChild(notice, 1);

    const float bottom = bar.height + kPanelGap;
    // On a layer 960 high with a notice of 100, the panel's upper limit is 960 - 64 - 100 - 32 =
    // 764.
    const float top = notice->position().y - notice->contentSize().height - kNoticeGap;
    // A notice reaching down to the bar gives a height of zero instead of a negative one. Size and
    // position are stored because each later page builds its panel from them.
    panelSize_ = engine::Size(size.width, std::max(0.0f, top - bottom));
    panelPosition_ = engine::Point(0, bottom);
    engine::Sprite* panel = createPanel();
    constructItemLayout(page_, panel);
    panels_.show(*this, panel);
    syncPrevNextButtonStatus();
}

engine::Sprite* ShapeUnlockLayer::createPanel() const {
    engine::Sprite* panel =
        Utils::createBatchedLayerColor(kWhite, panelSize_.width, panelSize_.height);
    panel->setPosition(panelPosition_);
    return panel;
}

void ShapeUnlockLayer::constructItemLayout(int page, engine::Sprite* panel) {
    panel->removeAllChildren();
    const engine::Size size = panel->contentSize();

    // Items keep the picture's size unless four rows of two would not fit; then all shrink alike.
    engine::Size cell(0, 0);
    // Measured from the locked picture and used for all three states. If the frame is missing, the
    // cell stays 0 x 0 and no shrinking takes place.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().frame(kLockedPicture)) {
        cell = frame->originalSize();
    }
    const float across = (size.width - kPanelSideMargin - kPanelGap) * 0.5f;
    const float down = (size.height - kPanelTopMargin - kPanelGap) * 0.25f;
    // The tighter direction decides. With 200 across, 100 down and a picture of 240 x 150 the
    // ratios are 1.2 and 1.5, so the cell becomes 160 x 100 and the scale 2/3. Without room in
    // either direction the ratio is 1 and the size is kept.
    const float ratio =
        across > 0 && down > 0 ? std::max(cell.width / across, cell.height / down) : 1.0f;
    float itemScale = 1.0f;
    if (ratio > 1.0f) {
        cell = engine::Size(cell.width / ratio, cell.height / ratio);
        itemScale = 1.0f / ratio;
    }
    // What two cells and the gap between them leave over is split evenly, which centres the
    // columns.
    const float margin = (size.width - 2 * cell.width - kItemGap) / 2;

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Items are numbered from 0 across the pages, row by row: on page 1, row 2 and column
            // 1 give 2 * 2 + 1 = 5.
            const int item = kItemsPerPage * (page - 1) + kColumns * row + column;
            const int colour = colorOfItem(item);
            const int part = partOfItem(item);
            // Rows count down from the top. In a panel 500 high with cells of 100, the first row's
            // centre is 500 - (500 - 400 - 24) / 2 - 50 = 412.
            const engine::Point centre(
                margin + (cell.width + kItemGap) * static_cast<float>(column) + cell.width / 2,
                size.height - (size.height - kRows * cell.height - kPanelTopMargin) / 2 -
                    (cell.height + kItemGap) * static_cast<float>(row) - cell.height / 2);
            engine::Button* button = Subroutine::myButton(
                centre,
                [this](engine::Button* sender, engine::TouchEventType type) {
                    btnCharItemPressed(sender, type);
                },
                SoundNames::kButtonTap, 0, itemPicture(colour, part), "", "",
                engine::TextureSource::SpriteFrame);
            // The press handler reads the item back from this tag, and `itemButton` and
            // `showUnlocked` search by it.
            button->setTag(item);
            // The block added below is a child of the button, so it shrinks along and is placed in
            // the button's unscaled coordinates.
            button->setScale(itemScale);
            panel->addChild(button);

            if (Block* block = Block::createWithBlockModel(BlockModel{colour, false, false, part},
                                                           kBlockSize)) {
                block->setAnchorPoint(engine::Point(0, 0.5f));
                block->setPosition(kBlockX, button->contentSize().height / 2);
                button->addChild(block);
            }
        }
    }
}

// Searches the current panel, so an item on another page gives nullptr, which callers have to
// expect.
engine::Button* ShapeUnlockLayer::itemButton(int item) const {
    return panels_.current() ? dynamic_cast<engine::Button*>(panels_.current()->childByTag(item))
                             : nullptr;
}

void ShapeUnlockLayer::showPage() {
    // One change runs at a time; a panel is not even built while another is still coming in.
    if (panels_.busy()) {
        return;
    }
    engine::Sprite* panel = createPanel();
    constructItemLayout(page_, panel);
    panels_.change(*this, panel);
    syncPrevNextButtonStatus();
}

void ShapeUnlockLayer::syncPrevNextButtonStatus() {
    PageButtonBar::showPageButtons(prevButton_, nextButton_, page_, pageCount_);
}

void ShapeUnlockLayer::btnVPressed(engine::Button*, engine::TouchEventType) {
    removeFromParent();
}

void ShapeUnlockLayer::btnPrevPressed(engine::Button*, engine::TouchEventType) {
    // Tested here as well as in `showPage`, because `page_` changes first: without it a press
    // during a change would move the number but not the panel.
    if (panels_.busy() || page_ <= 1) {
        return;
    }
    --page_;
    showPage();
}

void ShapeUnlockLayer::btnNextPressed(engine::Button*, engine::TouchEventType) {
    if (panels_.busy() || page_ >= pageCount_) {
        return;
    }
    ++page_;
    showPage();
}

void ShapeUnlockLayer::btnCharItemPressed(engine::Button* sender, engine::TouchEventType) {
    const int item = sender->tag();
    // The video popup carries no item of its own, so `btnWatchAdPressed` takes it from here.
    lastPressedItem_ = item;
    const int colour = colorOfItem(item);
    const int part = partOfItem(item);
    AppController* record = AppController::getInstance();
    // A locked part opens the offer and leaves the current selection as it is.
    if (!record->doesCenterPartUnlocked(colour, part)) {
        showVideoWatchingPopup();
        return;
    }
    // Read before the new selection is recorded, as afterwards it would name the part just
    // pressed.
    const int selected = record->getSelectedCenterPartWithColorCode(colour);
    // Builds the item number from a colour counted from 1 and a part counted from 0. There is no
    // button to repaint when the old selection is not on the current panel.
    if (engine::Button* previous = itemButton(kPartsPerColor * (colour - 1) + selected)) {
        previous->loadTextures(kUnlockedPicture, "", "", engine::TextureSource::SpriteFrame);
    }
    record->selectColorAndCenterPart(colour, part);
    // Comes after the repaint above, so pressing the part already selected ends with the selected
    // picture.
    sender->loadTextures(kSelectedPicture, "", "", engine::TextureSource::SpriteFrame);
    // Sent once the record is updated, so listeners that read it find the new selection.
    engine::EventDispatcher::shared().dispatchCustomEvent(kCenterPartEvent);
}

// Returns the picture board rather than the overlay, since callers add their buttons to it; the
// overlay is the board's parent. The result is nullptr if no overlay could be made, and then
// nothing was added.
engine::Node* ShapeUnlockLayer::openPopup(const char* picture, int tag) {
    ModalOverlay* overlay = ModalOverlay::create(engine::Color(0, 0, 0, 0));
    if (overlay == nullptr) {
        return nullptr;
    }
    addChild(overlay, 0, tag);
    auto* board = engine::Sprite::createWithFrameName(picture);
    const engine::Size size = contentSize();
    board->setPosition(size.width / 2, size.height / 2);
    overlay->addChild(board, kPopupZOrder);
    return board;
}

void ShapeUnlockLayer::closeButtonOn(engine::Node* picture, engine::Button::Callback callback) {
    engine::Button* close =
        Subroutine::myButton(engine::Point(picture->contentSize().width / 2, kPopupCloseY),
                             std::move(callback), SoundNames::kButtonTap, 0,
                             "btn_settings_close.png", "", "", engine::TextureSource::SpriteFrame);
    // Anchored at its bottom edge, so the close height measures the space beneath the button.
    close->setAnchorPoint(engine::Point(0.5f, 0));
    picture->addChild(close);
}

void ShapeUnlockLayer::showVideoWatchingPopup() {
    // The tag is what lets `btnClosePressed` find and remove this popup later.
    engine::Node* board = openPopup("bg_popup_watch_ad.png", ModalOverlay::kTag);
    if (board == nullptr) {
        return;
    }
    const engine::Size size = board->contentSize();
    engine::Button* watch = Subroutine::myButton(
        engine::Point(size.width / 2, size.height / 2),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnWatchAdPressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "btn_watch_ad.png", "", "", engine::TextureSource::SpriteFrame);
    board->addChild(watch);
    closeButtonOn(board, [this](engine::Button* sender, engine::TouchEventType type) {
        btnClosePressed(sender, type);
    });
}

void ShapeUnlockLayer::showAdsNotAvailablePopup() {
    // Opened without a tag, so `btnClosePressed` does not find it; its close button removes the
    // overlay through a captured pointer instead.
    engine::Node* board = openPopup("ads_not_available.png", engine::Node::kNoTag);
    if (board == nullptr) {
        return;
    }
    // The close button lives inside the overlay, so the overlay is alive whenever it is pressed.
    engine::Node* overlay = board->parent();
    closeButtonOn(
        board, [overlay](engine::Button*, engine::TouchEventType) { overlay->removeFromParent(); });
}

void ShapeUnlockLayer::btnClosePressed(engine::Button*, engine::TouchEventType) {
    // Does nothing when no tagged popup is open, so it can be called again without harm.
    if (engine::Node* overlay = childByTag(ModalOverlay::kTag)) {
        overlay->removeFromParent();
    }
}

void ShapeUnlockLayer::btnWatchAdPressed(engine::Button*, engine::TouchEventType) {
    // The offer is closed first, so neither the video nor the notice about missing advertisements
    // comes up over it. The handler ignores its arguments, hence the null sender.
    btnClosePressed(nullptr, engine::TouchEventType::Ended);
    AdsController* ads = AdsController::getInstance();
    if (!ads->isAdAvailable(kRewardedPlacement)) {
        showAdsNotAvailablePopup();
        return;
    }
    // Copied now, because another press could change the member before the video ends.
    const int item = lastPressedItem_;
    const std::shared_ptr<ShapeUnlockLayer*> self = self_;
    ads->requestShowAdmobAd(kRewardedPlacement, true, [self, item] {
        // The unlock is recorded before the layer is looked at, so the reward is kept even if the
        // screen has been closed meanwhile.
        AppController::getInstance()->unlockCenterPart(colorOfItem(item), partOfItem(item));
        ShapeUnlockLayer* layer = *self;
        // A layer that is alive but off the stage is not repainted; the part's state is already in
        // the record.
        if (layer != nullptr && layer->isRunning()) {
            layer->showUnlocked(item);
        }
    });
}

void ShapeUnlockLayer::showUnlocked(int item) {
    // During a page change the item may be on either panel, so both are tried; one that is missing
    // is passed over.
    for (engine::Sprite* panel : {panels_.current(), panels_.incoming()}) {
        auto* button = panel ? dynamic_cast<engine::Button*>(panel->childByTag(item)) : nullptr;
        if (button != nullptr) {
            // The picture is asked from the record again, so the part shows as unlocked and is not
            // selected by the reward.
            button->loadTextures(itemPicture(colorOfItem(item), partOfItem(item)), "", "",
                                 engine::TextureSource::SpriteFrame);
        }
    }
}
