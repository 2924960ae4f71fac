/*
 * Lists the pictures the game asks for, each with the atlases loaded at that place and a label for
 * messages. requiredPictures() goes through the screens one after another, puts numbered names
 * together with the format() helpers and gathers everything in a Collector, which it empties at
 * the end. requiredAtlases() is a separate list of the property-list files. Everything is written
 * by hand or produced by fixed loops, so a new picture or screen in the game has to be added here.
 */
#include "RequiredPictures.h"

#include <cstdio>

namespace {

using Atlases = std::vector<std::string>;

// The atlases loaded while each screen is up. Screens opened over the game screen (or over the
// settings menu on it) also see the atlases of the screens beneath.
const Atlases kGameScreen{"block-0001", "game_play-0001", "robots-0001", "gear_extension-0001",
                          "animation_construct-0001"};

// `base` is taken by value, so the shared constant passed in stays as it is.
Atlases with(Atlases base, const Atlases& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// snprintf never writes past the buffer: a name longer than 95 characters would be cut short. The
// names made here are far shorter.
std::string format(const char* pattern, int a) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

std::string format(const char* pattern, int a, int b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Chosen when the argument is a string, as with the rank letters: "rank_%s.png" and "S" give
// "rank_S.png".
std::string format(const char* pattern, const char* s) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, s);
    return buffer;
}

// (type, id) of every robot the robot table can produce: 1_1..1_7, 2_1..2_6, 3_1..3_6, 4_1.
std::vector<std::pair<int, int>> robotKeys() {
    std::vector<std::pair<int, int>> keys;
    // Number of robots for types 1 to 4; types count from 1, hence the index type - 1. A new
    // variant is added here, and each loop over robotKeys() picks it up.
    const int variants[] = {7, 6, 6, 1};
    for (int type = 1; type <= 4; ++type) {
        for (int id = 1; id <= variants[type - 1]; ++id) {
            keys.emplace_back(type, id);
        }
    }
    return keys;
}

const char* const kRankLetters[] = {"S", "A", "B", "C", "D"};

// Gathers the entries in the order they are added. It does not look for duplicates, so a picture
// appears once for each place that uses it.
class Collector {
  public:
    void add(const std::string& name, const Atlases& atlases, const std::string& usedBy) {
        list_.push_back({name, atlases, usedBy});
    }
    // Several names that share the same atlases and label, each added as an entry of its own.
    void add(std::initializer_list<const char*> names, const Atlases& atlases,
             const std::string& usedBy) {
        for (const char* name : names) {
            add(name, atlases, usedBy);
        }
    }
    // Moves the list out, so it is meant as the last call on a collector.
    std::vector<RequiredPicture> take() { return std::move(list_); }

  private:
    std::vector<RequiredPicture> list_;
};

// What it takes to draw any block, for each screen that shows blocks. That makes 4 common pictures
// and, for each of 4 colours, a base, a gear and 4 centre parts: 28 entries.
void blockViews(Collector& c, const Atlases& atlases, const std::string& usedBy) {
    c.add({"block_super.png", "bolt_1.png", "voltage.png", "block_torch.png"}, atlases, usedBy);
    for (int colour = 1; colour <= 4; ++colour) {
        c.add(format("block_base_%d.png", colour), atlases, usedBy);
        c.add(format("gear_%d.png", colour), atlases, usedBy);
        // Parts count from 0, while colours count from 1.
        for (int part = 0; part <= 3; ++part) {
            c.add(format("block_center_%d_%d.png", colour, part), atlases, usedBy);
        }
    }
}

}  // namespace

std::vector<RequiredPicture> requiredPictures() {
    Collector c;
    c.add({"splash_1.png", "splash_2.png"}, {"splash-0001"}, "splash");

    blockViews(c, kGameScreen, "block view");
    c.add({"zelbrin.png", "tunnel.png", "btn_menu.png", "btn_camera.png", "board_cell.png",
           "board_cell_blocked.png", "board_frame_corner_top.png", "board_frame_corner_bottom.png",
           "tray_panel_end.png"},
          kGameScreen, "game screen");
    for (auto [type, id] : robotKeys()) {
        c.add(format("robot_%d_%d.png", type, id), kGameScreen, "robot row");
    }
    for (int frame = 1; frame <= 134; ++frame) {
        c.add(format("frame_%d.png", frame), kGameScreen, "construction sparks");
    }
    // block_torch.png is already listed by blockViews(); the repeated entry only records a second
    // place of use.
    c.add({"robot_construct_decor.png", "btn_yes.png", "btn_no.png", "bg_robot_appear.png",
           "block_torch.png"},
          kGameScreen, "in-game popups and banners");

    c.add({"bg_gameover_msg.png", "gameover_msg.png"}, {"game_over-0001"}, "game over");
    const Atlases result{"result-0001"};
    c.add({"result_header.png", "btn_score_rank.png", "btn_ok.png", "score_rank_board.png",
           "btn_close.png"},
          result, "result");
    for (const char* letter : kRankLetters) {
        c.add(format("rank_%s.png", letter), result, "result");
    }
    // The tags must be in the result atlas itself. The robots may also come from the game screen's
    // atlases, which are still loaded beneath the result screen.
    for (auto [type, id] : robotKeys()) {
        c.add(format("tag_robot_%d_%d.png", type, id), result, "result");
        c.add(format("robot_%d_%d.png", type, id), with(kGameScreen, result), "result");
    }

    const Atlases settings{"settings-0001"};
    c.add({"bg_settings_dim.png", "bg_settings_popup.png", "btn_settings_close.png",
           "btn_settings_retry.png", "btn_settings_how_to_play.png", "btn_settings_sound.png",
           "btn_settings_sound_off.png", "btn_settings_store_not_available.png",
           "btn_settings_credit.png", "btn_settings_review.png", "btn_settings_ranking.png",
           "btn_settings_picture.png", "btn_settings_char.png"},
          settings, "settings menu");
    c.add({"review_box.png", "btn_review.png", "btn_settings_close.png"}, settings,
          "review prompt");
    c.add({"confirm_retry_bg.png", "confirm_retry_btn_ok.png", "confirm_retry_btn_cancel.png"},
          {"retry_confirm_popup-0001"}, "retry confirmation");

    // The game screen's atlases are not in this list, so the robot pictures the catalog shows must
    // be found in one of these two as well.
    const Atlases catalog{"catalog-0001", "tutorial-0002"};
    c.add({"catalog_header.png", "btn_v.png", "prev.png", "next.png", "robot_unknown.png",
           "robot_info_unknown.png"},
          catalog, "robot catalog");
    for (auto [type, id] : robotKeys()) {
        c.add(format("robot_%d_%d.png", type, id), catalog, "robot catalog");
        c.add(format("tag_robot_%d_%d.png", type, id), catalog, "robot catalog");
        // The catalog is the only entry here that asks for the "_big" pictures.
        c.add(format("robot_%d_%d_big.png", type, id), catalog, "robot catalog");
    }

    const Atlases unlock{"block_unlock-0001", "gear_extension-0001"};
    c.add({"item_locked.png", "item_unlocked.png", "item_selected.png", "bg_popup_watch_ad.png",
           "btn_watch_ad.png", "ads_not_available.png", "btn_settings_close.png", "btn_v.png",
           "prev.png", "next.png"},
          unlock, "centre-part screen");
    // The same 28 block pictures as on the game screen, but they must be found in these two
    // atlases, as block-0001 is not among them.
    blockViews(c, unlock, "centre-part screen");

    c.add({"bg_ranking.png", "ranking_header.png", "btn_v.png", "ranking_item.png"},
          {"ranking-0001"}, "ranking");
    for (const char* letter : kRankLetters) {
        // The ranking uses the "_small" letters, from its own atlas, and not the ones of the
        // result screen.
        c.add(format("rank_%s_small.png", letter), {"ranking-0001"}, "ranking");
    }

    // tutorial-0002 is also one of the catalog's atlases, so a change to its contents touches both
    // screens.
    const Atlases tutorial{"tutorial-0001", "tutorial-0002"};
    for (int page = 1; page <= 4; ++page) {
        c.add(format("no%d.png", page), tutorial, "how-to-play pages");
    }
    c.add({"btn_red.png", "v_symbol.png", "prev.png", "next.png", "page_indicator_bg.png"},
          tutorial, "how-to-play pages");

    c.add({"credit.png", "btn_close.png", "btn_privacy.png", "twitter.png"}, {"credit-0001"},
          "credits");
    return c.take();
}

// File names with their extension, unlike the base names used above. The list names each atlas
// that requiredPictures() mentions once, but nothing ties the two together: an atlas added there
// has to be added here too, or its file is not checked for.
std::vector<std::string> requiredAtlases() {
    return {"splash-0001.plist",         "block-0001.plist",
            "game_play-0001.plist",      "robots-0001.plist",
            "gear_extension-0001.plist", "animation_construct-0001.plist",
            "game_over-0001.plist",      "result-0001.plist",
            "settings-0001.plist",       "retry_confirm_popup-0001.plist",
            "catalog-0001.plist",        "tutorial-0002.plist",
            "block_unlock-0001.plist",   "ranking-0001.plist",
            "tutorial-0001.plist",       "credit-0001.plist"};
}
