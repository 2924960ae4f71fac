/*
 * Shows the robots page by page in a panel between a header and a bar of buttons. The page table
 * is fixed when the layer is created; page_ counts from 1 and selects the robot type and the range
 * of ids to draw. Turning a page changes page_, builds a fresh panel and hands it to panels_,
 * which brings it in; while that is busy, further turns are ignored. The footer advertisement is
 * hidden for as long as the layer is on stage.
 */
#include "scenes/CatalogLayer.h"

#include <algorithm>
#include <string>

#include "app/AppController.h"
#include "app/Palette.h"
#include "app/Utils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"
#include "scenes/PageButtonBar.h"

namespace {

const engine::Color kWhite(255, 255, 255, 255);
constexpr float kTitleSize = 32.0f;
constexpr float kSubtitleSize = 18.0f;
constexpr float kDescriptionSize = 22.0f;
constexpr float kDescriptionHeight = 200.0f;
constexpr float kRowGap = 8.0f;
constexpr float kTextGap = 32.0f;
constexpr float kTagInset = 32.0f;
constexpr float kTagDrop = 16.0f;
constexpr float kDescriptionSpare = 48.0f;
// A right-hand tag is centred under its picture only when it keeps this much room to the
// panel's right inset; otherwise it is pushed inside the inset.
constexpr float kTagRoom = 19.0f;
constexpr float kSingleDescriptionSpare = 120.0f;
constexpr float kSingleDescriptionY = 32.0f;
constexpr float kSingleTagGap = 8.0f;

struct PageEntry {
    int type;
    int count;
};

// Pages of the catalog in order: robot type and number of robots on the page.
constexpr PageEntry kPages[] = {{1, 4}, {1, 3}, {2, 3}, {2, 3}, {3, 3}, {3, 3}};
// Added by fillPageTable only once its robot is unlocked; until then the catalog ends with the
// pages above.
constexpr PageEntry kLastPage{4, 1};

// Type 2 and id 3 with the prefix "robot_" give "robot_2_3.png"; the suffix "_big.png" gives
// "robot_2_3_big.png".
std::string robotFrame(const char* prefix, int type, int id, const char* suffix = ".png") {
    return std::string(prefix) + std::to_string(type) + "_" + std::to_string(id) + suffix;
}

engine::Label* textLabel(const std::string& text, float size, engine::Size dimensions = {},
                         engine::VerticalAlign vertical = engine::VerticalAlign::Top) {
    engine::Label* label = engine::Label::create(text, Fonts::kText, size, dimensions,
                                                 engine::TextAlign::Left, vertical);
    label->setTextColor(Palette::kPanelText);
    return label;
}

engine::Label* descriptionLabel(int type, int id, float width) {
    // The text is centred vertically in a box of fixed height, so short and long descriptions both
    // stay level with their picture.
    engine::Label* label =
        textLabel(AppController::getInstance()->getRobotInfo(type, id), kDescriptionSize,
                  engine::Size(width, kDescriptionHeight), engine::VerticalAlign::Center);
    return label;
}

// contentSize leaves the node's scale out, so layout around a shrunken picture has to multiply it
// in.
float scaledWidth(const engine::Node* node) {
    return node->contentSize().width * node->scaleX();
}

float scaledHeight(const engine::Node* node) {
    return node->contentSize().height * node->scaleY();
}

}  // namespace

const std::vector<std::string>& CatalogLayer::atlases() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> files{"catalog-0001.plist", "tutorial-0002.plist"};
    return files;
}

CatalogLayer* CatalogLayer::create() {
    auto* layer = new CatalogLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CatalogLayer::init() {
    if (!initWithBackgroundColor(kWhite)) {
        return false;
    }
    // The atlases are added before the layout is built, because the layout creates its sprites by
    // frame name. The page table has to be ready by then too.
    atlases_.add(atlases());
    page_ = 1;
    fillPageTable();
    constructLayout();
    return true;
}

void CatalogLayer::fillPageTable() {
    pageRobotCounts_.clear();
    pageRobotTypes_.clear();
    for (const PageEntry& entry : kPages) {
        // Both lists grow in step: the same index in each describes one page.
        pageRobotTypes_.push_back(entry.type);
        pageRobotCounts_.push_back(entry.count);
    }
    // Asked once per layer, so a robot unlocked later shows its page only in a newly created
    // catalog.
    if (AppController::getInstance()->doesRobotUnlocked(kLastPage.type, 1)) {
        pageRobotTypes_.push_back(kLastPage.type);
        pageRobotCounts_.push_back(kLastPage.count);
    }
}

// Ids continue when a type runs over two pages: page 1 holds four robots of type 1, so page 2
// starts at 5, while page 3 begins type 2 at 1. Only the page before is looked at, so a type may
// fill at most two pages in a row.
int CatalogLayer::firstRobotIdOfPage(int page) const {
    if (page <= 1 || robotTypeOfPage(page - 1) != robotTypeOfPage(page)) {
        return 1;
    }
    return robotCountOfPage(page - 1) + 1;
}

void CatalogLayer::onEnter() {
    CommonPopupLayer::onEnter();
    AdsController::getInstance()->hideAd("footer");
}

void CatalogLayer::onExit() {
    // Undoes the hiding in onEnter, so the footer returns however the layer leaves the stage.
    AdsController::getInstance()->showAd("footer");
    CommonPopupLayer::onExit();
}

void CatalogLayer::constructLayout() {
    const engine::Size size = contentSize();
    auto* header = engine::Sprite::createWithFrameName("catalog_header.png");
    header->setAnchorPoint(engine::Point(0.5f, 1));
    header->setPosition(size.width / 2, size.height);
    addChild(header);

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

    const float bottom = bar.height + kPanelGap;
    const float top = size.height - header->contentSize().height - kPanelGap;
    // The panel takes the height left between bar and header, less a gap at each end. On a screen
    // too short for both it becomes 0 instead of negative. Size and position are kept, since every
    // later page is built with them.
    panelSize_ = engine::Size(size.width, std::max(0.0f, top - bottom));
    panelPosition_ = engine::Point(0, bottom);
    engine::Sprite* panel = createPanel();
    constructItemLayout(page_, panel);
    // The first panel goes through show; later ones go through change, which replaces the panel on
    // display.
    panels_.show(*this, panel);
    syncPrevNextButtonStatus();
}

// Each page gets its own panel, so the old one can stay untouched while the new one comes in.
engine::Sprite* CatalogLayer::createPanel() const {
    engine::Sprite* panel =
        Utils::createBatchedLayerColor(kWhite, panelSize_.width, panelSize_.height);
    panel->setPosition(panelPosition_);
    return panel;
}

void CatalogLayer::constructItemLayout(int page, engine::Sprite* panel) {
    panel->removeAllChildren();
    const engine::Size size = panel->contentSize();
    const int type = robotTypeOfPage(page);

    engine::Label* title = textLabel(AppController::robotTypeStr(type) + "編", kTitleSize);
    title->setAnchorPoint(engine::Point(0.5f, 1));
    title->setPosition(size.width / 2, size.height);
    panel->addChild(title);

    engine::Label* subtitle =
        textLabel(std::to_string(AppController::getRequiredChainSizeToUnlockRobotType(type)) +
                      "個以上の部品から制作可能",
                  kSubtitleSize);
    subtitle->setAnchorPoint(engine::Point(0.5f, 1));
    subtitle->setPosition(size.width / 2,
                          title->position().y - title->contentSize().height - kRowGap);
    panel->addChild(subtitle);

    // The subtitle is anchored at its top, so this is its upper edge. constructSingleRobot
    // therefore gets the subtitle's height as well and subtracts it.
    const float top = subtitle->position().y;
    const int count = robotCountOfPage(page);
    const int first = firstRobotIdOfPage(page);
    if (count >= 2) {
        constructRobotRows(panel, type, first, count, top);
    } else if (count == 1) {
        constructSingleRobot(panel, type, first, top, subtitle->contentSize().height);
    }
}

// Robots in rows of equal height, pictures alternating between the left and the right side with
// the description beside them.
void CatalogLayer::constructRobotRows(engine::Sprite* panel, int type, int first, int count,
                                      float top) {
    AppController* record = AppController::getInstance();
    const float width = panel->contentSize().width;
    // Four rows below a top of 616 share it less three gaps of 8: (616 - 24) / 4 = 148 each.
    const float rowHeight =
        (top - kRowGap * static_cast<float>(count - 1)) / static_cast<float>(count);
    std::vector<std::pair<engine::Sprite*, engine::Sprite*>> rightHand;  // picture, tag

    for (int k = 0; k < count; ++k) {
        const int id = first + k;
        const bool unlocked = record->doesRobotUnlocked(type, id);
        const bool left = k % 2 == 0;

        auto* picture = engine::Sprite::createWithFrameName(
            unlocked ? robotFrame("robot_", type, id) : std::string("robot_unknown.png"));
        const float x = left ? kPictureInset : width - kPictureInset;
        // y grows upwards, so the first robot gets the highest row. With four rows of 148 the
        // centres are 550, 394, 238 and 82.
        const float y = (rowHeight + kRowGap) * static_cast<float>(count - k) - rowHeight / 2;
        picture->setPosition(x, y);
        const float pictureHeight = picture->contentSize().height;
        if (pictureHeight > 0) {
            // Only ever shrinks: a picture 200 high in a row of 148 is scaled to 0.74, a smaller
            // one keeps its size. The test above avoids dividing by a height of zero.
            picture->setScale(std::min(1.0f, rowHeight / pictureHeight));
        }
        panel->addChild(picture);
        // Measured after scaling, so that tag and text follow the picture as shown.
        const float halfWidth = scaledWidth(picture) / 2;
        const float tagY = y - scaledHeight(picture) / 2 - kTagDrop;

        // The name tag appears for locked robots too; only picture and description are replaced.
        auto* tag = engine::Sprite::createWithFrameName(robotFrame("tag_robot_", type, id));
        tag->setAnchorPoint(engine::Point(0, 1));
        panel->addChild(tag);

        // With the text starting 32 units beside the picture, this width ends it half a picture
        // plus 16 units short of the panel's far edge. The lower limit of 0 covers panels too
        // narrow for any text.
        const float boxWidth =
            std::max(0.0f, width - kPictureInset - scaledWidth(picture) - kDescriptionSpare);
        engine::Label* description = descriptionLabel(type, id, boxWidth);
        description->setVisible(unlocked);
        panel->addChild(description);

        engine::Sprite* placeholder = nullptr;
        if (!unlocked) {
            placeholder = engine::Sprite::createWithFrameName("robot_info_unknown.png");
            panel->addChild(placeholder);
        }

        if (left) {
            tag->setPosition(kTagInset, tagY);
            description->setAnchorPoint(engine::Point(0, 0.5f));
            description->setPosition(x + halfWidth + kTextGap, y);
            if (placeholder != nullptr) {
                placeholder->setPosition((width + x) / 2, y);
            }
        } else {
            // Only the height is known yet; x waits until every right-hand tag of the page has
            // been seen.
            tag->setPositionY(tagY);
            rightHand.emplace_back(picture, tag);
            description->setAnchorPoint(engine::Point(1, 0.5f));
            description->setPosition(x - halfWidth - kTextGap, y);
            if (placeholder != nullptr) {
                placeholder->setPosition((x - picture->contentSize().width) / 2, y);
            }
        }
    }

    // Every right-hand tag of the page shares one x, the leftmost that each of them would take.
    float tagX = width;
    for (const auto& [picture, tag] : rightHand) {
        // Tags are anchored at their left edge. In a panel 640 wide with a picture at x 500, a tag
        // of 100 has 640 - 32 - 50 - 500 = 58 units of room and is centred at 450. With the
        // picture at 550 only 8 are left, so it moves to 640 - 32 - 100 = 508.
        const float halfTag = tag->contentSize().width / 2;
        const float x = picture->position().x;
        const float candidate = (width - kTagInset - halfTag) - x >= kTagRoom
                                    ? x - halfTag
                                    : width - kTagInset - tag->contentSize().width;
        tagX = std::min(tagX, candidate);
    }
    for (const auto& entry : rightHand) {
        entry.second->setPositionX(tagX);
    }
}

// The one robot of its type: a big picture over its name tag and description.
void CatalogLayer::constructSingleRobot(engine::Sprite* panel, int type, int id, float top,
                                        float subtitleHeight) {
    const float width = panel->contentSize().width;
    const bool unlocked = AppController::getInstance()->doesRobotUnlocked(type, id);

    // Leaves 60 units free on each side. This page is stacked from the bottom up, so the
    // description comes first and the tag and picture build on its height.
    engine::Label* description = descriptionLabel(type, id, width - kSingleDescriptionSpare);
    description->setAnchorPoint(engine::Point(0.5f, 0));
    description->setPosition(width / 2, kSingleDescriptionY);
    description->setVisible(unlocked);
    panel->addChild(description);
    const float descriptionHeight = description->contentSize().height;

    auto* tag = engine::Sprite::createWithFrameName(robotFrame("tag_robot_", type, id));
    tag->setAnchorPoint(engine::Point(0.5f, 0));
    // Above a description 200 high the tag's lower edge lies at 32 + 200 + 8 = 240.
    tag->setPosition(width / 2, kSingleDescriptionY + descriptionHeight + kSingleTagGap);
    panel->addChild(tag);
    const float tagY = tag->position().y;

    auto* picture = engine::Sprite::createWithFrameName(
        unlocked ? robotFrame("robot_", type, id, "_big.png") : std::string("robot_unknown.png"));
    // The free height between tag and subtitle. With top 700, a subtitle of 20 and a tag of 40 at
    // 240 it is 700 - 20 - 32 - 240 - 40 - 8 = 360, so a picture 450 high is scaled to 0.8.
    const float room =
        top - subtitleHeight - kTextGap - tagY - tag->contentSize().height - kSingleTagGap;
    const float pictureHeight = picture->contentSize().height;
    if (pictureHeight > 0) {
        picture->setScale(std::min(1.0f, room / pictureHeight));
    }
    panel->addChild(picture);

    if (unlocked) {
        picture->setPosition(width / 2,
                             top - subtitleHeight - kTextGap - scaledHeight(picture) / 2);
        return;
    }
    // The picture for a locked robot floats halfway between the subtitle's upper edge and the tag,
    // and the placeholder takes the middle of the hidden description.
    picture->setPosition(width / 2, (top + tagY) / 2);
    auto* placeholder = engine::Sprite::createWithFrameName("robot_info_unknown.png");
    placeholder->setPosition(width / 2, kSingleDescriptionY + descriptionHeight / 2);
    panel->addChild(placeholder);
}

void CatalogLayer::showPage() {
    if (panels_.busy()) {
        return;
    }
    engine::Sprite* panel = createPanel();
    constructItemLayout(page_, panel);
    panels_.change(*this, panel);
    syncPrevNextButtonStatus();
}

void CatalogLayer::syncPrevNextButtonStatus() {
    PageButtonBar::showPageButtons(prevButton_, nextButton_, page_, pageCount());
}

void CatalogLayer::btnVPressed(engine::Button*, engine::TouchEventType) {
    // Taking the layer off the stage also runs onExit. The layer may be destroyed by this call, so
    // nothing may follow it.
    removeFromParent();
}

void CatalogLayer::btnPrevPressed(engine::Button*, engine::TouchEventType) {
    // Tested before page_ changes: showPage refuses to draw while busy, and page_ would then no
    // longer match the panel on display.
    if (panels_.busy() || page_ <= 1) {
        return;
    }
    --page_;
    showPage();
}

void CatalogLayer::btnNextPressed(engine::Button*, engine::TouchEventType) {
    // The upper limit comes from the page table, so it includes the extra last page only when that
    // was added.
    if (panels_.busy() || page_ >= pageCount()) {
        return;
    }
    ++page_;
    showPage();
}
