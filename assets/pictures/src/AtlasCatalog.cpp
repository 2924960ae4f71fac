/*
 * Builds the plans that AtlasBuilder later draws and packs: each plan is an atlas name with a list
 * of pictures, and a picture carries its frame name, size and drawing function. The helpers return
 * either one whole plan or a group of pictures that plans share, and atlases() gathers the plans.
 * Frame names must differ within a plan, or AtlasBuilder::build refuses it, but may recur across
 * plans. The robot names reach only the result and catalog plans, through nameTags().
 */
#include "AtlasCatalog.h"

#include "BlockPictures.h"
#include "RankPictures.h"
#include "RobotPictures.h"
#include "ScreenPictures.h"
#include "SparkAnimation.h"
#include "UiPictures.h"

namespace {

using namespace ui_pictures;

// Shared by block() and gearExtension(), so a picture added here lands in both atlases and must
// not clash with the names either of them adds.
std::vector<Picture> blockCore() {
    std::vector<Picture> core{block_pictures::superPanel(), block_pictures::bolt(),
                              block_pictures::voltage(), block_pictures::torch()};
    // Colour codes start at 1 and go into the frame names, block_base_1.png to block_base_4.png.
    for (int colour = 1; colour <= 4; ++colour) {
        core.push_back(block_pictures::tile(colour));
    }
    return core;
}

// Appended by blockUnlock(). Plans that need only some of these frames, or another bar, list them
// one by one instead.
std::vector<Picture> closingBar() {
    return {checkBar("btn_v.png", palette::kAccent, true), arrowButton("prev.png", true),
            arrowButton("next.png", false)};
}

// Shared by settings() and blockUnlock() to keep the frame the same in both. The close buttons of
// result() and credit() look alike but go by btn_close.png.
Picture settingsClose() {
    return labelButton("btn_settings_close.png", 240, 84, "とじる", palette::kSteel);
}

// Takes `more` by value so that its pictures can be moved out, and keeps their order. Names are
// not compared here; a duplicate shows up only when the atlas is built.
void append(std::vector<Picture>& to, std::vector<Picture> more) {
    for (Picture& p : more) {
        to.push_back(std::move(p));
    }
}

AtlasPlan splash() {
    return {"splash-0001", {screen_pictures::makerLogo(), screen_pictures::title()}};
}

AtlasPlan block() {
    AtlasPlan a{"block-0001", blockCore()};
    append(
        a.pictures,
        {constructDecor(), labelButton("btn_yes.png", 320, 96, "つくる", palette::kAccent),
         labelButton("btn_no.png", 320, 96, "やめておく", palette::kSteel), robotAppearBanner()});
    return a;
}

// Adds the gears and centre parts to the shared block pictures, for every pairing of colour and
// part.
AtlasPlan gearExtension() {
    AtlasPlan a{"gear_extension-0001", blockCore()};
    for (int colour = 1; colour <= 4; ++colour) {
        a.pictures.push_back(block_pictures::gear(colour));
        // Parts count from 0 while colours count from 1, so the first frame is
        // block_center_1_0.png.
        for (int part = 0; part < block_pictures::kCenterParts; ++part) {
            a.pictures.push_back(block_pictures::center(colour, part));
        }
    }
    return a;
}

// Carries the board's cells but no block tiles, gears or centre parts, which come from block() and
// gearExtension(). The two boardFrameCorner() pictures need different names to share this plan.
AtlasPlan gamePlay() {
    return {"game_play-0001",
            {plant(), tunnel(), block_pictures::emptyCell(), block_pictures::blockedCell(),
             boardFrameCorner(false), boardFrameCorner(true), trayPanelEnd(),
             roundIconButton("btn_menu.png", 88, Icon::Menu),
             roundIconButton("btn_camera.png", 88, Icon::Camera)}};
}

// Takes one of the two drawings of each robot; catalog() carries both.
AtlasPlan robots() {
    AtlasPlan a{"robots-0001", {}};
    for (robot_pictures::RobotId r : robot_pictures::allRobots()) {
        a.pictures.push_back(robot_pictures::robot(r, false));
    }
    return a;
}

// The frames of a burst are mostly empty around the sparks in flight: kept trimmed.
AtlasPlan sparks() {
    // The last value turns trimming on, and build() then records an offset and the source size for
    // each frame. For a picture 100 wide with sparks from x 20 to 49, the kept width is 30 and the
    // offset 20 - 35 = -15.
    AtlasPlan a{"animation_construct-0001", {}, true};
    for (int i = 1; i <= spark_animation::kFrames; ++i) {
        a.pictures.push_back(spark_animation::frame(i));
    }
    return a;
}

AtlasPlan gameOver() {
    return {"game_over-0001", {gameOverBand(), gameOverMessage()}};
}

// One tag for each robot, in the order of allRobots(), with the name looked up by the robot's type
// and id. Both result() and catalog() use it, so their tags cannot drift apart.
std::vector<Picture> nameTags(const RobotNames& names) {
    std::vector<Picture> tags;
    for (robot_pictures::RobotId r : robot_pictures::allRobots()) {
        tags.push_back(robot_pictures::nameTag(r, names.name(r.type, r.id)));
    }
    return tags;
}

AtlasPlan result(const RobotNames& names) {
    AtlasPlan a{"result-0001",
                {header("result_header.png", 750, 170, "リザルト", Icon::Trophy),
                 labelButton("btn_score_rank.png", 160, 60, "ランクとは", palette::kBlockBlue),
                 labelButton("btn_ok.png", 320, 100, "つぎへ", palette::kAccent), scoreRankBoard(),
                 labelButton("btn_close.png", 240, 84, "とじる", palette::kSteel)}};
    // These are the `false` versions of the rank letters; ranking() packs the `true` ones.
    for (const char* letter : rank_pictures::kLetters) {
        a.pictures.push_back(rank_pictures::rank(letter, false));
    }
    append(a.pictures, nameTags(names));
    return a;
}

AtlasPlan settings() {
    // The usual tile colour; tiles that pass another colour stand out from the rest.
    const Rgb tile = palette::kAccent;
    return {"settings-0001",
            {settingsDim(), settingsPanel(), settingsClose(),
             settingsTile("btn_settings_retry.png", Icon::Retry, "リトライ", palette::kBlockOrange),
             settingsTile("btn_settings_how_to_play.png", Icon::Question, "遊び方", tile),
             settingsTile("btn_settings_sound.png", Icon::Speaker, "サウンド", tile),
             settingsTile("btn_settings_sound_off.png", Icon::SpeakerOff, "サウンド", tile, true),
             settingsTile("btn_settings_store_not_available.png", Icon::Cart, "準備中", tile, true),
             settingsTile("btn_settings_credit.png", Icon::Info, "クレジット", tile),
             settingsTile("btn_settings_review.png", Icon::Star, "レビュー", palette::kGold),
             settingsTile("btn_settings_ranking.png", Icon::Trophy, "ランキング", tile),
             settingsTile("btn_settings_picture.png", Icon::Book, "図鑑", palette::kBlockBlue),
             settingsTile("btn_settings_char.png", Icon::Parts, "パネル", palette::kBlockBlue),
             reviewBox(), labelButton("btn_review.png", 320, 96, "レビューする", palette::kGold)}};
}

AtlasPlan retryConfirm() {
    return {"retry_confirm_popup-0001",
            {retryBox(),
             labelButton("confirm_retry_btn_ok.png", 260, 92, "リトライ", palette::kBlockOrange),
             labelButton("confirm_retry_btn_cancel.png", 260, 92, "やめる", palette::kSteel)}};
}

// Each robot adds three pictures: its tag and two drawings. All must fit on one page of at most
// 2048 pixels a side, the packer's default, or the build ends with an error, so this plan grows
// quickly with new robots.
AtlasPlan catalog(const RobotNames& names) {
    AtlasPlan a{"catalog-0001",
                {header("catalog_header.png", 750, 150, "ロボット図鑑", Icon::Book),
                 robot_pictures::unknownRobot(), robotInfoUnknown()}};
    a.pictures.push_back(checkBar("btn_v.png", palette::kAccent, true));
    append(a.pictures, nameTags(names));
    for (robot_pictures::RobotId r : robot_pictures::allRobots()) {
        // The two drawings must come back under different names, as they sit side by side in one
        // plan.
        a.pictures.push_back(robot_pictures::robot(r, false));
        a.pictures.push_back(robot_pictures::robot(r, true));
    }
    return a;
}

AtlasPlan blockUnlock() {
    // The number passed to centerPartItem() has to match the state in the frame name: 0 locked, 1
    // unlocked, 2 selected.
    AtlasPlan a{"block_unlock-0001",
                {centerPartItem("item_locked.png", 0), centerPartItem("item_unlocked.png", 1),
                 centerPartItem("item_selected.png", 2), watchAdPopup(),
                 labelButton("btn_watch_ad.png", 320, 96, "動画を見る", palette::kBlockOrange, true,
                             Icon::Play),
                 adsNotAvailable(), settingsClose()}};
    append(a.pictures, closingBar());
    return a;
}

AtlasPlan ranking() {
    AtlasPlan a{
        "ranking-0001",
        {rankingBackground(), header("ranking_header.png", 750, 170, "ランキング", Icon::Trophy),
         checkBar("btn_v.png", palette::kAccent, true), rankingRow()}};
    for (const char* letter : rank_pictures::kLetters) {
        a.pictures.push_back(rank_pictures::rank(letter, true));
    }
    return a;
}

// The pages get an atlas apart from their controls in tutorialControls(), so page pictures do not
// compete with the buttons for room. Page numbers start at 1.
AtlasPlan tutorialPages() {
    AtlasPlan a{"tutorial-0001", {}};
    for (int page = 1; page <= screen_pictures::kPages; ++page) {
        a.pictures.push_back(screen_pictures::howToPlayPage(page));
    }
    return a;
}

// Lists the arrows itself rather than calling closingBar(), whose btn_v.png is not wanted beside
// the red bar.
AtlasPlan tutorialControls() {
    return {"tutorial-0002",
            {checkBar("btn_red.png", palette::kRed, false), checkSymbol(),
             arrowButton("prev.png", true), arrowButton("next.png", false), pageIndicator()}};
}

AtlasPlan credit() {
    return {"credit-0001",
            {credits(), labelButton("btn_close.png", 240, 84, "とじる", palette::kSteel),
             labelButton("btn_privacy.png", 320, 92, "プライバシーポリシー", palette::kBlockBlue,
                         true, Icon::Shield),
             labelButton("twitter.png", 320, 92, "公式アカウント", palette::kAccent, true,
                         Icon::Bubble)}};
}

}  // namespace

std::vector<AtlasPlan> AtlasCatalog::atlases(const RobotNames& names) {
    return {splash(),   block(),         gearExtension(),    gamePlay(),
            robots(),   sparks(),        gameOver(),         result(names),
            settings(), retryConfirm(),  catalog(names),     blockUnlock(),
            ranking(),  tutorialPages(), tutorialControls(), credit()};
}
