/*
 * Builds the buttons, banners, panels and backgrounds of the game's screens. Each public function
 * returns a Picture made of a file name, a size and a lambda that paints it from back to front;
 * the lambdas hold copies of the arguments they use, so they do not depend on the caller's
 * variables. Labels mostly take their styles from whiteLabel and greyText, while hazardStripes and
 * gearWatermark add the look of the plant. Clip, fill rule and dash pattern outlast a single
 * shape, so code that changes one of them puts it back before going on.
 */
#include "UiPictures.h"

#include <cmath>

namespace ui_pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The outline is 7 percent of the text size, 2.52 for a 36-unit label, so large and small labels
// keep the same proportions.
TextStyle whiteLabel(double size) {
    return TextStyle{Face::Rounded, size,        palette::kPaper,
                     Align::Center, size * 0.07, palette::kInk.shade(0.1)};
}

TextStyle greyText(double size, Align align = Align::Center) {
    return TextStyle{Face::Rounded, size, palette::kTextGrey, align};
}

// Hazard stripes in the box, as on the plant's machines.
void hazardStripes(Canvas& c, double x, double y, double w, double h) {
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), x, y, w, h);
    cairo_clip(c.cr());
    c.roundedRect(x, y, w, h, 0);
    c.fill(palette::kGold);
    // Black stripes are 0.6 * h wide and repeat every 1.2 * h, so black and gold are equal: 8.4
    // each in a band 14 high. They lean to the right, and the first starts h before the box so
    // that its top still reaches into the left corner. h is also the step of the loop and must be
    // above 0, or the loop would not end.
    for (double s = x - h; s < x + w + h; s += h * 1.2) {
        c.polygon({{s, y + h}, {s + h * 0.6, y + h}, {s + h * 1.2, y}, {s + h * 0.6, y}});
        c.fill(palette::kInk);
    }
    cairo_restore(c.cr());
}

// Faint gears scattered over a box, a watermark for backgrounds.
void gearWatermark(Canvas& c, double w, double h, double alpha) {
    const double spots[][3] = {{0.12, 0.18, 70}, {0.86, 0.12, 110}, {0.78, 0.55, 60},
                               {0.2, 0.62, 120}, {0.55, 0.88, 90},  {0.05, 0.95, 60}};
    // The radii in the table are meant for a picture 750 wide: at 375, unit is 0.5 and a radius of
    // 70 becomes 35. The centres are fractions of w and h, and the first fraction doubles as the
    // gear's turn, so the gears do not all stand alike.
    const double unit = w / 750;
    for (const auto& s : spots) {
        c.gear(w * s[0], h * s[1], s[2] * unit * 0.78, s[2] * unit, 12, s[0]);
        c.circle(w * s[0], h * s[1], s[2] * unit * 0.4);
        // Gear and circle form one path, and the even-odd rule leaves out what lies inside both,
        // which makes the circle a hole. The winding rule could fill it; it is set again below for
        // the shapes that follow.
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        c.fill(palette::kSteelDark, alpha);
        cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    }
}

}  // namespace

Picture labelButton(const std::string& name, int width, int height, const std::string& label,
                    Rgb color, bool withIcon, Icon icon) {
    return {name, width, height, [=](Canvas& c) {
                const double faceHeight = height - 4;
                c.buttonFace(2, 2, width - 4, faceHeight, color);
                // The lip is at least 4 units high, and text and icon are centred on the part
                // above it, not on the whole button. At height 104 the face is 100, the lip 8 and
                // cy = 2 + 92 / 2 = 48.
                const double lip = std::max(4.0, faceHeight * 0.08);
                const double cy = 2 + (faceHeight - lip) / 2;
                double textX = width / 2.0;
                double textWidth = width - 40;
                if (withIcon) {
                    const double s = faceHeight * 0.5;
                    drawIcon(c, icon, 24 + s / 2, cy, s, palette::kPaper);
                    // The text box gives up the icon's width plus 12 and moves right by half of
                    // that, so its right end stays 20 from the edge. With s = 50 it starts at 82,
                    // 8 units after the icon, which spans 24 to 74.
                    textX += s / 2 + 6;
                    textWidth -= s + 12;
                }
                c.textCentered(label, textX, cy, textWidth, whiteLabel(faceHeight * 0.36),
                               textWidth);
            }};
}

Picture roundIconButton(const std::string& name, int size, Icon icon) {
    return {name, size, size, [=](Canvas& c) {
                // The 5 units left around the disc hold the outer half of the 4-unit rim and the
                // shadow, which is shifted 3 down: at size 100 the radius is 45 and the shadow
                // ends at 98.
                const double r = size / 2.0 - 5;
                c.circle(size / 2.0, size / 2.0 + 3, r);
                c.fill(palette::kInk, 0.18);
                c.circle(size / 2.0, size / 2.0, r);
                c.fill(palette::kPaper, 1, true);
                c.stroke(palette::kAccent, 4);
                drawIcon(c, icon, size / 2.0, size / 2.0, r * 1.1, palette::kAccent);
            }};
}

Picture settingsTile(const std::string& name, Icon icon, const std::string& label, Rgb color,
                     bool muted) {
    return {name, 130, 126, [=](Canvas& c) {
                // A muted tile ignores color and turns grey; its label, further down, loses the
                // outline and becomes dark to stand out on it.
                const Rgb face = muted ? palette::kSteelLight : color;
                c.softShadow(4, 4, 122, 114, 22, 6, 3, 0.16);
                // This darker plate ends at y = 122 and the face painted over it at 116, which
                // leaves a 6-unit lip showing at the bottom.
                c.roundedRect(4, 8, 122, 114, 22);
                c.fill(face.shade(-0.25));
                c.roundedRect(4, 4, 122, 112, 22);
                c.fillVertical(face.shade(0.12), face, 4, 116);
                drawIcon(c, icon, 65, 46, 52, palette::kPaper);
                TextStyle style = whiteLabel(20);
                if (muted) {
                    style.outline = 0;
                    style.color = palette::kSteelDark;
                }
                c.textCentered(label, 65, 96, 116, style, 112);
            }};
}

Picture header(const std::string& name, int width, int height, const std::string& title,
               Icon icon) {
    return {name, width, height, [=](Canvas& c) {
                c.roundedRect(0, 0, width, height - 10, 0);
                c.fillVertical(palette::kAccent.shade(0.1), palette::kAccent, 0, height - 10);
                // The stripes fill the last 14 units and overlap the band, which ends at height -
                // 10, by 4, so no gap opens between them. Icon and title are centred on (height -
                // 14) / 2, the middle of what stays visible above the stripes.
                hazardStripes(c, 0, height - 14, width, 14);
                c.gear(width - 70, height * 0.42, 42, 56, 10, 0.1);
                c.fill(palette::kPaper, 0.16);
                c.gear(60, height * 0.7, 30, 40, 8);
                c.fill(palette::kPaper, 0.12);
                const double s = height * 0.36;
                drawIcon(c, icon, width / 2.0 - 200, (height - 14) / 2.0, s, palette::kPaper);
                c.textCentered(title, width / 2.0 + 30, (height - 14) / 2.0, 360,
                               whiteLabel(height * 0.3), 360);
            }};
}

Picture checkBar(const std::string& name, Rgb color, bool withMark) {
    return {name, 750, 112, [=](Canvas& c) {
                c.roundedRect(0, 0, 750, 112, 0);
                c.fillVertical(color.shade(0.1), color.shade(-0.08), 0, 112);
                c.roundedRect(0, 0, 750, 6, 0);
                c.fill(color.shade(-0.3));
                for (int i = 0; i < 2; ++i) {
                    c.screw(130 + i * 490, 56, 7, 0.4 + i);
                }
                if (withMark) {
                    c.checkMark(335, 26, 80, 62, palette::kPaper, 13);
                }
            }};
}

Picture arrowButton(const std::string& name, bool left) {
    return {name, 100, 100, [=](Canvas& c) {
                c.circle(50, 53, 38);
                c.fill(palette::kInk, 0.2);
                c.circle(50, 50, 38);
                c.fill(palette::kPaper, 1, true);
                c.stroke(palette::kAccentDark, 4);
                drawIcon(c, left ? Icon::ArrowLeft : Icon::ArrowRight, left ? 47 : 53, 50, 44,
                         palette::kAccentDark);
            }};
}

Picture checkSymbol() {
    return {"v_symbol.png", 84, 66,
            [](Canvas& c) { c.checkMark(4, 4, 76, 58, palette::kPaper, 13); }};
}

Picture pageIndicator() {
    return {"page_indicator_bg.png", 132, 64, [](Canvas& c) {
                c.roundedRect(2, 2, 128, 60, 30);
                c.fill(palette::kInk, 0.72, true);
                c.stroke(palette::kPaper, 2, 0.6);
            }};
}

Picture plant() {
    // Kept low (104 units) so that the menu and share buttons above its right end stay clear.
    constexpr double kH = 104;
    return {
        "zelbrin.png", 250, static_cast<int>(kH), [](Canvas& c) {
            cairo_t* cr = c.cr();
            // Chimney with a puff, sawtooth roof, brick-red walls, a gate on the left where
            // the robots come out, and the plant's gear sign.
            c.roundedRect(112, 6, 20, 40, 3);
            // The chimney is painted first, so that the roof passes in front of its foot, which
            // ends at y = 46.
            c.fillVertical(palette::kSteel, palette::kSteelDark, 6, 46, 1, true);
            c.stroke(palette::kInk, 2);
            c.circle(128, 6, 6);
            c.circle(139, 3, 4.5);
            c.fill(palette::kSteelLight, 0.8);
            std::vector<Point2> roof{{30, kH}, {30, 46}};
            for (int i = 0; i < 4; ++i) {
                // Each tooth rises straight up on its left side and slopes down over 50 units: the
                // points run (30, 46), (30, 24), (80, 46), (80, 24), (130, 46) and so on to (230,
                // 46). Roof and walls are one polygon, which closes along the ground.
                roof.push_back({30.0 + i * 50, 24});
                roof.push_back({30.0 + i * 50 + 50, 46});
            }
            roof.push_back({230, kH});
            c.polygon(roof);
            c.fillVertical(palette::kBlockOrange.shade(0.1), palette::kBlockOrange.shade(-0.2), 24,
                           kH, 1, true);
            c.stroke(palette::kInk, 3);
            for (int i = 0; i < 4; ++i) {
                c.polygon({{30.0 + i * 50, 27}, {30.0 + i * 50 + 6, 28}, {30.0 + i * 50 + 6, 42}});
                c.fill(palette::kSteelLight);
                c.roundedRect(84 + i * 34, 58, 22, 16, 3);
                c.fill(palette::kBlockYellow.shade(0.3), 1, true);
                c.stroke(palette::kInk, 2);
            }
            c.roundedRect(30, 58, 44, kH - 58, 4);
            c.fill(palette::kInk);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 32, 68 + i * 11);
                cairo_line_to(cr, 72, 68 + i * 11);
                c.stroke(palette::kSteelDark, 3);
            }
            hazardStripes(c, 28, 54, 48, 6);
            c.colouredGear(204, 82, 15, 9, palette::kAccent, 0.3);
            c.roundedRect(0, kH - 6, 250, 6, 2);
            c.fill(palette::kSteelDark);
        }};
}

Picture tunnel() {
    // Its height places the board between the tray and the banners: 160 leaves room above the
    // board for the hint line under the banners.
    return {"tunnel.png", 120, 160, [](Canvas& c) {
                c.roundedRect(10, 0, 110, 160, 20);
                c.fillVertical(palette::kSteel, palette::kSteelDark, 0, 160, 1, true);
                c.stroke(palette::kInk, 3);
                // The dark opening starts 16 units inside the left rim but runs to the picture's
                // right edge at 120, so the tunnel is open on that side. The stripes come last and
                // lie over the rim's top and bottom.
                c.roundedRect(26, 22, 94, 116, 14);
                c.fill(palette::kInk);
                hazardStripes(c, 10, 0, 110, 14);
                hazardStripes(c, 10, 146, 110, 14);
            }};
}

Picture boardFrameCorner(bool bottom) {
    // One rounded corner of the board's steel rim, 12 wide; the bottom ones carry the rim's
    // 6-unit lip. The screen mirrors them for the right side and fills the straight rim with
    // plain colour, so the frame costs little to draw.
    const int h = bottom ? 18 : 12;
    return {bottom ? "board_frame_corner_bottom.png" : "board_frame_corner_top.png", 12, h,
            [bottom, h](Canvas& c) {
                cairo_save(c.cr());
                cairo_rectangle(c.cr(), 0, 0, 12, h);
                cairo_clip(c.cr());
                if (bottom) {
                    // Both shapes start above the picture and are 36 wide, so their other three
                    // corners fall outside the clip. The steel one ends at h = 18 and the
                    // frame-coloured one at 12, which leaves the lip between them.
                    c.roundedRect(0, -24, 36, h + 24, 12);
                    c.fill(palette::kSteel);
                    c.roundedRect(0, -24, 36, h + 18, 12);
                    c.fill(palette::kBoardFrame);
                } else {
                    c.roundedRect(0, 0, 36, 36, 12);
                    c.fill(palette::kBoardFrame);
                }
                cairo_restore(c.cr());
            }};
}

Picture trayPanelEnd() {
    // The rounded left end of the tray's panel, 202 high: a white face in a 2-unit grey rim over
    // an 8-unit grey lip. The screen draws the straight middle in the same colours.
    constexpr double kW = 40;
    constexpr double kH = 202;
    return {"tray_panel_end.png", static_cast<int>(kW), static_cast<int>(kH), [](Canvas& c) {
                cairo_save(c.cr());
                cairo_rectangle(c.cr(), 0, 0, kW, kH);
                cairo_clip(c.cr());
                // Three times as wide as the picture, so the right-hand corners lie beyond the
                // clip and the right edge is cut straight to meet the middle part.
                c.roundedRect(0, 0, kW * 3, kH, 28);
                c.fill(palette::kSteelLight);
                // Inset by 2 and 192 high, the face ends at 194 and leaves 8 of the 202 units for
                // the lip. Its radius is 2 less than the outer one, so the rim keeps its width
                // round the upper corner.
                c.roundedRect(2, 2, kW * 3, kH - 10, 26);
                c.fill(palette::kPaper);
                cairo_restore(c.cr());
            }};
}

Picture constructDecor() {
    // A column of meshing gears on a rail, seen at the screen's edge. Centred 15 units in from
    // the edge, it shows about 45 units of itself: slim enough to leave the board clear on
    // narrow phones.
    return {"robot_construct_decor.png", 76, 440, [](Canvas& c) {
                c.roundedRect(26, 0, 24, 440, 10);
                c.fillVertical(palette::kSteelLight, palette::kSteel, 0, 440, 1, true);
                c.stroke(palette::kSteelDark, 2);
                const Rgb colours[4] = {palette::kBlockBlue, palette::kBlockYellow,
                                        palette::kBlockOrange, palette::kBlockTeal};
                for (int i = 0; i < 4; ++i) {
                    // The gears alternate 8 units left and right of the rail's centre line at x =
                    // 38. Their centres run from 58 to 58 + 3 * 108 = 382, which leaves 58 units
                    // at the bottom as at the top.
                    c.colouredGear(i % 2 == 0 ? 30 : 46, 58 + i * 108, 30, 10, colours[i],
                                   i * 0.15);
                }
            }};
}

Picture robotAppearBanner() {
    // 440 high: the title and the caption (36-unit text, 16 from the edges) keep bands of
    // their own, and the largest robot (200 high) stands in the light between them.
    constexpr double kH = 440;
    constexpr double kMid = kH / 2;
    return {"bg_robot_appear.png", 750, static_cast<int>(kH), [](Canvas& c) {
                c.roundedRect(0, 14, 750, kH - 28, 0);
                c.fill(palette::kPaper);
                hazardStripes(c, 0, 0, 750, 14);
                hazardStripes(c, 0, kH - 14, 750, 14);
                for (int i = 0; i < 16; ++i) {
                    // Sixteen darts, 22.5 degrees apart, have their tip at radius 124 and their
                    // wide end at 150, so they point inwards at the disc of radius 118 and leave 6
                    // units free around it.
                    const double a = i * kPi / 8;
                    c.polygon({{375 + std::cos(a) * 124, kMid + std::sin(a) * 124},
                               {375 + std::cos(a + 0.09) * 150, kMid + std::sin(a + 0.09) * 150},
                               {375 + std::cos(a - 0.09) * 150, kMid + std::sin(a - 0.09) * 150}});
                    c.fill(palette::kGold, 0.35);
                }
                c.circle(375, kMid, 118);
                c.fill(palette::kAccent, 0.12);
                c.colouredGear(70, kMid, 44, 10, palette::kSteel);
                c.colouredGear(680, kMid, 44, 10, palette::kSteel, 0.3);
            }};
}

Picture gameOverBand() {
    return {"bg_gameover_msg.png", 750, 280, [](Canvas& c) {
                c.roundedRect(0, 0, 750, 280, 0);
                c.fill(palette::kInk, 0.88);
                hazardStripes(c, 0, 0, 750, 12);
                hazardStripes(c, 0, 268, 750, 12);
                c.gear(680, 140, 70, 95, 12);
                c.fill(palette::kPaper, 0.06);
                c.gear(70, 140, 50, 68, 10, 0.2);
                c.fill(palette::kPaper, 0.06);
            }};
}

Picture gameOverMessage() {
    return {"gameover_msg.png", 620, 140, [](Canvas& c) {
                TextStyle style{Face::Rounded, 78, palette::kBlockYellow,
                                Align::Center, 5,  palette::kBlockOrange.shade(-0.5)};
                c.textCentered("ゲームオーバー", 310, 70, 620, style, 600);
            }};
}

Picture settingsDim() {
    return {"bg_settings_dim.png", 750, 1334, [](Canvas& c) {
                c.roundedRect(0, 0, 750, 1334, 0);
                c.fill(palette::kInk, 0.55);
            }};
}

Picture settingsPanel() {
    // The menu places its buttons from the bottom edge: rows at 551, 401 and 261 and the close
    // button at 96, so the title band stays clear above the top row.
    return {"bg_settings_popup.png", 578, 730, [](Canvas& c) {
                c.panel(6, 6, 566, 718, 36);
                c.roundedRect(6, 6, 566, 76, 36);
                c.fill(palette::kAccent);
                // Squares off the lower corners of the title band, which begin at 82 - 36 = 46,
                // where this rectangle starts; the upper ones stay round like the panel's. Both
                // fills are opaque, so the overlap does not show.
                c.roundedRect(6, 46, 566, 36, 0);
                c.fill(palette::kAccent);
                c.textCentered("メニュー", 289, 46, 400, whiteLabel(36));
                c.screw(40, 44, 8, 0.5);
                c.screw(538, 44, 8, 1.5);
            }};
}

Picture reviewBox() {
    return {"review_box.png", 560, 470, [](Canvas& c) {
                c.panel(6, 6, 548, 458, 32);
                for (int i = 0; i < 5; ++i) {
                    c.star(160 + i * 60, 56, 24, 11, 5);
                    c.fill(palette::kGold, 1, true);
                    c.stroke(palette::kGold.shade(-0.3), 2);
                }
                c.textCentered(
                    "ゼルブリンを楽しんで\nいただけていますか？\nよろしければレビューで\n応援してく"
                    "ださい！",
                    280, 164, 500, greyText(28));
            }};
}

Picture retryBox() {
    return {"confirm_retry_bg.png", 750, 340, [](Canvas& c) {
                c.softShadow(0, 10, 750, 340, 40, 12, -6);
                // The sheet is 380 high in a picture of 340: its lower corners, 40 in radius,
                // begin just at the bottom edge and are cut off, so the top is rounded and the
                // bottom square.
                c.roundedRect(0, 0, 750, 380, 40);
                c.fill(palette::kPaper);
                c.roundedRect(300, 14, 150, 8, 4);
                c.fill(palette::kSteelLight);
                c.textCentered("ゲームをやり直しますか？", 375, 80, 700, greyText(34));
                c.textCentered("今のゲームの記録は消えてしまいます。", 375, 140, 700, greyText(24));
            }};
}

Picture scoreRankBoard() {
    return {"score_rank_board.png", 560, 620, [](Canvas& c) {
                c.panel(6, 6, 548, 608, 32);
                c.textCentered("ランクとスコア", 280, 56, 500, greyText(34));
                // The ranges join without a gap or overlap, as with 100000 for B and 100001 for A.
                // They are plain text, so a change of the rank limits has to be made here by hand
                // as well. Each row takes the colour of the same index below.
                const char* rows[5][2] = {{"S", "300001点 以上"},
                                          {"A", "100001〜300000点"},
                                          {"B", "50001〜100000点"},
                                          {"C", "12001〜50000点"},
                                          {"D", "12000点 以下"}};
                const Rgb colours[5] = {palette::kGold, palette::kBlockOrange, palette::kBlockTeal,
                                        palette::kBlockBlue, palette::kSteel};
                for (int i = 0; i < 5; ++i) {
                    const double y = 130 + i * 74;
                    c.colouredGear(96, y, 30, 10, colours[i]);
                    TextStyle letter{Face::Display, 40, palette::kPaper,
                                     Align::Center, 2,  colours[i].shade(-0.5)};
                    c.textCentered(rows[i][0], 96, y + 2, 60, letter);
                    c.textCentered(rows[i][1], 330, y, 360, greyText(28, Align::Left));
                }
            }};
}

Picture centerPartItem(const std::string& name, int state) {
    return {name, 340, 170, [=](Canvas& c) {
                // state is 0 for a locked part, 1 for one that can be chosen and 2 for the one in
                // use. Pass no other value: it would get the in-use face from the last branch,
                // while the thick coloured edge needs exactly 2.
                const Rgb edge = state == 2 ? palette::kAccent : palette::kSteelLight;
                c.softShadow(6, 6, 328, 158, 24, 8, 3, 0.14);
                c.roundedRect(6, 6, 328, 158, 24);
                c.fill(state == 0 ? palette::kBackground : palette::kPaper, 1, true);
                c.stroke(edge, state == 2 ? 6 : 3);
                // A socket where the block view sits (the screen puts it at x 88..163).
                c.roundedRect(80, 39, 91, 91, 14);
                c.fill(palette::kSteelLight, 0.5);
                c.screw(34, 34, 6, 0.3);
                c.screw(34, 136, 6, 1.3);
                if (state == 0) {
                    drawIcon(c, Icon::Lock, 254, 66, 46, palette::kSteelDark);
                    c.textCentered("動画で解放", 254, 122, 150, greyText(22), 150);
                } else if (state == 1) {
                    c.textCentered("タップで\n選ぶ", 254, 85, 150, greyText(24), 150);
                } else {
                    c.circle(254, 62, 24);
                    c.fill(palette::kAccent);
                    c.checkMark(240, 50, 28, 24, palette::kPaper, 5);
                    TextStyle style = greyText(24);
                    style.color = palette::kAccentDark;
                    c.textCentered("使用中", 254, 120, 150, style, 150);
                }
            }};
}

Picture watchAdPopup() {
    return {"bg_popup_watch_ad.png", 560, 440, [](Canvas& c) {
                c.panel(6, 6, 548, 428, 32);
                c.textCentered("動画広告を見ると\nこのパネルが使えるように\nなります。", 280, 92,
                               500, greyText(28));
            }};
}

Picture adsNotAvailable() {
    return {"ads_not_available.png", 560, 380, [](Canvas& c) {
                c.panel(6, 6, 548, 368, 32);
                drawIcon(c, Icon::Info, 280, 74, 60, palette::kSteel);
                c.textCentered("ただいま動画を\n用意できません。\nしばらくしてからお試しください。",
                               280, 190, 500, greyText(26));
            }};
}

Picture rankingBackground() {
    // The ranking screen stretches it over the visible area, so half the design size is enough
    // for a soft gradient with faint gears.
    return {"bg_ranking.png", 375, 667, [](Canvas& c) {
                c.roundedRect(0, 0, 375, 667, 0);
                c.fillVertical(palette::kBackground.shade(0.4), palette::kBackground.shade(-0.04),
                               0, 667);
                // gearWatermark scales by width, so its gears are half size here, and stretching
                // the picture to 750 brings them back to the sizes in its table.
                gearWatermark(c, 375, 667, 0.06);
            }};
}

Picture rankingRow() {
    return {"ranking_item.png", 750, 130, [](Canvas& c) {
                c.softShadow(16, 10, 718, 108, 22, 6, 3, 0.12);
                c.roundedRect(16, 10, 718, 108, 22);
                c.fill(palette::kPaper, 1, true);
                c.stroke(palette::kSteelLight, 2);
                c.roundedRect(16, 10, 12, 108, 6);
                c.fill(palette::kAccent);
            }};
}

Picture credits() {
    return {"credit.png", 750, 1000, [](Canvas& c) {
                c.panel(16, 10, 718, 980, 36);
                c.roundedRect(16, 10, 718, 120, 36);
                c.fill(palette::kAccent);
                // As in settingsPanel, a square rectangle over the lower part of the band hides
                // its round corners, which begin at 130 - 36 = 94.
                c.roundedRect(16, 80, 718, 50, 0);
                c.fill(palette::kAccent);
                c.textCentered("クレジット", 375, 70, 500, whiteLabel(44));
                const TextStyle role = greyText(24);
                TextStyle name{Face::Rounded, 32, palette::kInk, Align::Center};
                const char* lines[][2] = {{"企画・開発", "VANTOR GAME"},
                                          {"プログラム", "VANTOR GAME 開発チーム"},
                                          {"グラフィック", "VANTOR GAME デザイン室"},
                                          {"サウンド", "VANTOR GAME サウンド工房"},
                                          {"フォント", "モトヤLマルベリ3等幅 / Yanone Kaffeesatz"}};
                // The count is written out, so a new line in the table needs it raised. A sixth
                // row would stand at y = 590 and 626 and run into the gears and the closing text,
                // which are centred between 588 and 612.
                for (int i = 0; i < 5; ++i) {
                    const double y = 170 + i * 84;
                    c.textCentered(lines[i][0], 375, y, 640, role);
                    c.textCentered(lines[i][1], 375, y + 36, 640, name, 640);
                }
                c.colouredGear(90, 612, 28, 10, palette::kBlockBlue);
                c.colouredGear(138, 588, 20, 9, palette::kBlockYellow, 0.3);
                c.colouredGear(660, 612, 28, 10, palette::kBlockTeal);
                c.colouredGear(612, 588, 20, 9, palette::kBlockOrange, 0.3);
                c.textCentered("遊んでくれてありがとう！", 375, 608, 440, greyText(28));
            }};
}

Picture robotInfoUnknown() {
    return {"robot_info_unknown.png", 440, 160, [](Canvas& c) {
                c.roundedRect(4, 4, 432, 152, 24);
                c.fill(palette::kBackground, 1, true);
                // cairo copies the dash lengths, so the temporary vector only has to live through
                // this call. The pattern is set between fill and stroke, which share the path that
                // the fill's last argument keeps.
                cairo_set_dash(c.cr(), std::vector<double>{12, 8}.data(), 2, 0);
                c.stroke(palette::kSteelLight, 4);
                cairo_set_dash(c.cr(), nullptr, 0, 0);
                c.textCentered("？？？", 220, 58, 400, greyText(40));
                c.textCentered("まだ作っていないロボットです", 220, 112, 400, greyText(22), 400);
            }};
}

}  // namespace ui_pictures
