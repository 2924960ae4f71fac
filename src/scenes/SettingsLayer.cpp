/*
 * Shows a grid of menu buttons and routes each press either to a setting or to another screen. The
 * layout is built on entering the stage, and every button goes through `menuButton`, which ties a
 * picture and a position to a member function. Handlers that need more pictures pass a callback to
 * `opening_`, and the new screen is created inside that callback. A screen then either becomes a
 * child of the menu or is added to the menu's parent, after which the menu removes itself.
 */
#include "scenes/SettingsLayer.h"

#include "app/SoundController.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Sprite.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "scenes/TouchSwallower.h"
#include "scenes/TutorialLayer.h"

namespace {

// Columns and rows are in the panel's own coordinates; the middle column is taken from the panel's
// width instead.
constexpr float kLeftColumn = 144.0f;
constexpr float kRightColumn = 434.0f;
constexpr float kTopRow = 551.0f;
constexpr float kMiddleRow = 401.0f;
constexpr float kBottomRow = 261.0f;

}  // namespace

const std::vector<std::string>& SettingsLayer::atlases() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> files{"settings-0001.plist"};
    return files;
}

SettingsLayer* SettingsLayer::create() {
    auto* layer = new SettingsLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SettingsLayer::init() {
    if (!initWithColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    // The atlas has to be held before `onEnter` runs, because the layout creates its sprites by
    // frame name.
    atlases_.add(atlases());
    TouchSwallower::install(this);
    return true;
}

void SettingsLayer::onEnter() {
    BaseLayer::onEnter();
    constructLayout();
}

const char* SettingsLayer::soundPicture() {
    return SoundController::getInstance()->soundEnabled() ? "btn_settings_sound.png"
                                                          : "btn_settings_sound_off.png";
}

engine::Button* SettingsLayer::menuButton(Handler handler, const char* picture,
                                          engine::Point position, const char* sound) {
    // `handler` is a pointer to a member function, so the callback binds it to this layer. The
    // button is added to `panel_`, which must therefore exist before the first call.
    engine::Button* button = Subroutine::myButton(
        position,
        [this, handler](engine::Button* sender, engine::TouchEventType type) {
            (this->*handler)(sender, type);
        },
        sound, 0, picture, "", "", engine::TextureSource::SpriteFrame);
    panel_->addChild(button);
    return button;
}

void SettingsLayer::constructLayout() {
    // Entering the stage again would otherwise stack a second menu on the first. Removing the dim
    // sprite takes the panel and its buttons along, and the pointers are set anew below.
    if (dim_ != nullptr) {
        dim_->removeFromParent();
    }
    dim_ = engine::Sprite::createWithFrameName("bg_settings_dim.png");
    dim_->setPosition(VisibleRect::center());
    addChild(dim_);

    panel_ = engine::Sprite::createWithFrameName("bg_settings_popup.png");
    const engine::Size dimSize = dim_->contentSize();
    // The panel is a child of the dim sprite, so it is centred in that sprite's coordinates and
    // not in the layer's.
    panel_->setPosition(dimSize.width / 2, dimSize.height / 2);
    dim_->addChild(panel_);

    const float middle = panel_->contentSize().width / 2;
    menuButton(&SettingsLayer::btnClosePressed, "btn_settings_close.png",
               engine::Point(middle, kCloseButtonY), SoundNames::kCancel);

    menuButton(&SettingsLayer::btnRetryPressed, "btn_settings_retry.png",
               engine::Point(kLeftColumn, kTopRow), SoundNames::kButtonTap);
    menuButton(&SettingsLayer::btnHowToPlayPressed, "btn_settings_how_to_play.png",
               engine::Point(middle, kTopRow), SoundNames::kButtonTap);
    // This button is kept because its picture changes later; reading the switch here gives the
    // right picture on each rebuild.
    soundButton_ = menuButton(&SettingsLayer::btnToggleSoundPressed, soundPicture(),
                              engine::Point(kRightColumn, kTopRow), SoundNames::kButtonTap);

    menuButton(&SettingsLayer::btnStorePressed, "btn_settings_store_not_available.png",
               engine::Point(kLeftColumn, kMiddleRow), SoundNames::kButtonTap);
    menuButton(&SettingsLayer::btnCreditPressed, "btn_settings_credit.png",
               engine::Point(middle, kMiddleRow), SoundNames::kButtonTap);
    menuButton(&SettingsLayer::btnReviewPressed, "btn_settings_review.png",
               engine::Point(kRightColumn, kMiddleRow), SoundNames::kButtonTap);

    menuButton(&SettingsLayer::btnRankingPressed, "btn_settings_ranking.png",
               engine::Point(kLeftColumn, kBottomRow), SoundNames::kButtonTap);
    menuButton(&SettingsLayer::btnGalleryPressed, "btn_settings_picture.png",
               engine::Point(middle, kBottomRow), SoundNames::kButtonTap);
    menuButton(&SettingsLayer::btnAddCharacterPressed, "btn_settings_char.png",
               engine::Point(kRightColumn, kBottomRow), SoundNames::kButtonTap);
}

void SettingsLayer::btnClosePressed(engine::Button*, engine::TouchEventType) {
    removeFromParent();
}

void SettingsLayer::btnRetryPressed(engine::Button*, engine::TouchEventType) {
    opening_.start(ConfirmRetryPopup::atlases(), [this] {
        // The parent is looked up when the pictures are ready, not at the press. If there is no
        // parent or no popup, the menu stays open.
        engine::Node* gameScreen = parent();
        ConfirmRetryPopup* popup = ConfirmRetryPopup::create();
        if (gameScreen == nullptr || popup == nullptr) {
            return;
        }
        gameScreen->addChild(popup, kOverlayZOrder);
        // The menu may be destroyed by this call and no longer has a parent, so the steps after it
        // use the local pointers. The popup's entrance runs on the game screen, which outlasts the
        // menu.
        removeFromParent();
        gameScreen->runAction(popup->showAction());
    });
}

void SettingsLayer::btnHowToPlayPressed(engine::Button*, engine::TouchEventType) {
    opening_.start(TutorialLayer::atlases(), [this] {
        if (TutorialLayer* pages = TutorialLayer::create()) {
            // Added to the menu itself, so the menu stays underneath and is there again when the
            // pages go.
            addChild(pages);
        }
    });
}

void SettingsLayer::btnToggleSoundPressed(engine::Button*, engine::TouchEventType) {
    SoundController::getInstance()->toggleSoundEnabled();
    // Comes after the toggle, because `soundPicture` reads the switch as it stands now.
    soundButton_->loadTextures(soundPicture(), "", "", engine::TextureSource::SpriteFrame);
}

// The store is not open; the button's picture says so.
void SettingsLayer::btnStorePressed(engine::Button*, engine::TouchEventType) {}

void SettingsLayer::btnCreditPressed(engine::Button*, engine::TouchEventType) {
    // The new layer may be nullptr; `slideOntoGameScreen` checks for that, so the result is passed
    // on untested.
    opening_.start(CreditLayer::atlases(), [this] { slideOntoGameScreen(CreditLayer::create()); });
}

void SettingsLayer::btnReviewPressed(engine::Button*, engine::TouchEventType) {
    // Opens at once, without going through `opening_` as the screens with atlases of their own do.
    if (ReviewPopupLayer* prompt = ReviewPopupLayer::create()) {
        addChild(prompt);
    }
}

void SettingsLayer::btnRankingPressed(engine::Button*, engine::TouchEventType) {
    opening_.start(RankingLayer::atlases(),
                   [this] { slideOntoGameScreen(RankingLayer::create()); });
}

void SettingsLayer::btnGalleryPressed(engine::Button*, engine::TouchEventType) {
    opening_.start(CatalogLayer::atlases(), [this] {
        if (CatalogLayer* catalog = CatalogLayer::create()) {
            addChild(catalog);
        }
    });
}

void SettingsLayer::btnAddCharacterPressed(engine::Button*, engine::TouchEventType) {
    opening_.start(ShapeUnlockLayer::atlases(), [this] {
        if (ShapeUnlockLayer* unlock = ShapeUnlockLayer::create()) {
            addChild(unlock);
        }
    });
}

void SettingsLayer::slideOntoGameScreen(engine::Node* screen) {
    engine::Node* gameScreen = parent();
    // Returns before anything is changed, so a failed screen leaves the menu in place.
    if (gameScreen == nullptr || screen == nullptr) {
        return;
    }
    screen->setPosition(VisibleRect::leftTop());
    gameScreen->addChild(screen, kOverlayZOrder);
    // The action belongs to the new screen, so the slide goes on after the menu is gone.
    screen->runAction(engine::MoveTo::create(kSlideSeconds, engine::Point(0, 0)));
    // Stays last, since removal from the parent may destroy this layer.
    removeFromParent();
}
