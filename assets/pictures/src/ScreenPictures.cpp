/*
 * Builds the splash pictures and the rule pages, each as a file name, a size and a lambda that
 * paints a Canvas. The lambdas work from back to front: an opaque background first, then boards
 * and robots, then marks, arrows and text over them. A rule page starts with pageFrame, which
 * wipes the whole page, and then places its diagrams at fixed coordinates. Counters, taps and
 * landing marks have to hit cells that miniBoard has drawn, so they come after it and follow its
 * cell arithmetic.
 */
#include "ScreenPictures.h"

#include <cmath>
#include <string>

#include "BlockPictures.h"
#include "Icons.h"
#include "RobotPictures.h"

namespace screen_pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small board drawn from rows of characters: '.' empty, '1'-'4' plain blocks of that colour,
// 'S' super block, 'T' torch block. Returns the board's width.
double miniBoard(Canvas& c, double x, double y, double cell, const std::vector<std::string>& rows) {
    // The page functions repeat this gap as a step of cell * 1.06 to find a cell again, so both
    // have to change together. Six columns at cell 47 have gaps of 2.82 and are 6 * 49.82 - 2.82 =
    // 296.1 wide, as no gap follows the last one.
    const double gap = cell * 0.06;
    // The first row alone sets the width, so all rows have to be equally long for the plate to fit
    // them.
    const double w = rows.empty() ? 0 : rows[0].size() * (cell + gap) - gap;
    const double h = rows.size() * (cell + gap) - gap;
    c.softShadow(x - 8, y - 8, w + 16, h + 16, 12, 6, 3, 0.12);
    c.roundedRect(x - 8, y - 8, w + 16, h + 16, 12);
    c.fill(palette::kSteelLight);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const double cx = x + k * (cell + gap);
            const double cy = y + r * (cell + gap);
            const char ch = rows[r][k];
            if (ch >= '1' && ch <= '4') {
                block_pictures::drawPlainBlock(c, cx, cy, cell, ch - '0', 0);
            } else if (ch == 'S') {
                block_pictures::drawSuperBlock(c, cx, cy, cell);
            } else if (ch == 'T') {
                block_pictures::drawSuperBlock(c, cx, cy, cell);
                block_pictures::drawTorch(c, cx, cy, cell);
            } else {
                // Other characters than those tested above end up here too, not just '.'.
                c.roundedRect(cx, cy, cell, cell, cell * 0.06);
                c.fill(palette::kPaper);
            }
        }
    }
    return w;
}

// Draws a shaft and a triangular head with its tip exactly at (x1, y1). The shaft stops 12 units
// short, or its 9-unit stroke would stick out beside the tip; the head reaches back 26 * cos(0.5),
// about 22.8 units, so the two overlap without a gap. The ends should lie well over 23 units
// apart.
void arrow(Canvas& c, double x0, double y0, double x1, double y1) {
    cairo_t* cr = c.cr();
    const double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - std::cos(a) * 12, y1 - std::sin(a) * 12);
    c.stroke(palette::kBlockOrange, 9);
    c.polygon({{x1, y1},
               {x1 - std::cos(a - 0.5) * 26, y1 - std::sin(a - 0.5) * 26},
               {x1 - std::cos(a + 0.5) * 26, y1 - std::sin(a + 0.5) * 26}});
    c.fill(palette::kBlockOrange);
}

// A fingertip marker: where the player taps.
void tapMark(Canvas& c, double x, double y) {
    for (int i = 0; i < 2; ++i) {
        c.circle(x, y, 16 + i * 10);
        c.stroke(palette::kRed, 3, 0.8 - i * 0.35);
    }
    c.circle(x, y, 8);
    c.fill(palette::kRed);
}

// The chain counter the board shows on one block of a colour chain.
void chainCounter(Canvas& c, double cx, double cy, int count) {
    TextStyle style{Face::Display, 30, palette::kPaper, Align::Center, 2.5, palette::kInk};
    c.textCentered(std::to_string(count), cx, cy, 40, style);
}

void pageFrame(Canvas& c, int page, const std::string& heading) {
    c.roundedRect(0, 0, kPageWidth, kPageHeight, 0);
    c.fill(palette::kPaper);
    // The band ends short of the right edge: the page indicator stands in the screen's top
    // right corner over a page that is scaled to fill the screen.
    c.roundedRect(20, 70, 420, 110, 26);
    c.fill(palette::kAccent);
    c.colouredGear(82, 125, 38, 10, palette::kBlockYellow);
    c.circle(82, 125, 24);
    c.fill(palette::kPaper);
    TextStyle number{Face::Display, 48, palette::kInk, Align::Center};
    c.textCentered(std::to_string(page), 82, 127, 60, number);
    TextStyle title{Face::Rounded, 36, palette::kPaper, Align::Center, 2.5, palette::kAccentDark};
    c.textCentered(heading, 282, 125, 300, title, 300);
}

void body(Canvas& c, const std::string& text, double y) {
    TextStyle style{Face::Rounded, 25, palette::kInk.shade(0.25), Align::Left};
    c.text(text, 40, y, kPageWidth - 80, style);
}

// Where a shape dragged onto the board will land: a dashed outline over its free cells.
void landingMark(Canvas& c, double x, double y, double w, double h) {
    // Grown by 3 on each side, so that the 3-unit stroke runs outside the cells and leaves their
    // faces clear.
    c.roundedRect(x - 3, y - 3, w + 6, h + 6, 9);
    c.fill(palette::kBlockOrange, 0.12, true);
    const double dash[] = {9, 6};
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.stroke(palette::kBlockOrange, 3);
    // The dash pattern is part of the cairo state; without this reset later strokes, such as the
    // arrow on page1, would be dashed too.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

void page1(Canvas& c) {
    pageFrame(c, 1, "パネルを置こう");
    const double cell = 47;
    const double step = cell * 1.06;
    const double left = 128;
    const double top = 230;
    miniBoard(c, left, top, cell, {"......", "..2...", ".22..4", "......", "1...33", "11...3"});
    // The blue-teal pair goes to the free row in the middle of the board.
    const double landX = left + 2 * step;
    // Row 3, counted from 0, is the free one: 230 + 3 * 49.82 = 379.46. From column 2 on, the mark
    // covers the two cells that the pair needs.
    const double landY = top + 3 * step;
    landingMark(c, landX, landY, step + cell, cell);
    c.roundedRect(60, 560, 440, 110, 20);
    c.fill(palette::kBackground);
    miniBoard(c, 100, 590, 46, {"3"});
    miniBoard(c, 230, 590, 46, {"14"});
    // Drawn at cell 30 to fit the tray box: at 46 the plate of this shape would be 2 * 48.76 -
    // 2.76 + 16 = 110.76 tall, more than the box's 110.
    miniBoard(c, 390, 580, 30, {"2.", "24"});
    arrow(c, 276, 578, landX + (step + cell) / 2, landY + cell + 8);
    tapMark(c, 255, 612);
    body(
        c,
        "下に並んだ3つのパネルを指でドラッグして、盤面の空いているマスに置きます。置くたびに3点。\n"
        "トレイのパネルをタップすると、色が入れ替わります。",
        705);
}

void page2(Canvas& c) {
    pageFrame(c, 2, "つなげて特殊パネルに");
    const double cell = 40;
    const double step = cell * 1.06;
    miniBoard(c, 44, 250, cell, {"....", ".22.", "..2.", "..2."});
    // The count is written by hand, since miniBoard does not look for chains: the 2s form one
    // chain of four, two in row 1 and one each in rows 2 and 3. Editing the rows means editing
    // this number.
    chainCounter(c, 44 + 1 * step + cell / 2, 250 + 1 * step + cell / 2 + 1, 4);
    tapMark(c, 44 + 2 * step + cell / 2, 250 + 1 * step + cell / 2);
    arrow(c, 235, 330, 318, 330);
    miniBoard(c, 346, 250, cell, {"....", "..S.", "....", "...."});
    TextStyle small{Face::Rounded, 22, palette::kTextGrey, Align::Center};
    c.textCentered("4枚つながった", 126, 450, 220, small);
    c.textCentered("特殊パネル！", 430, 450, 220, small);
    miniBoard(c, 150, 500, cell, {"1133..", "1.34..", "..44.."});
    chainCounter(c, 150 + cell / 2, 500 + cell / 2 + 1, 3);
    // 4 * step - step comes to column 3, so this counter sits at row 2, column 3, on the chain of
    // three 4s; the one before it sits on the three 1s in the corner.
    chainCounter(c, 150 + 4 * step + cell / 2 - step, 500 + 2 * step + cell / 2 + 1, 3);
    c.textCentered("数字はつながった枚数です", 280, 650, 480, small);
    body(c,
         "同じ色のパネルが3枚以上つながったら、そのどれかをタップ！\n"
         "つながったパネルが集まって、1枚の特殊パネルになります。",
         705);
}

void page3(Canvas& c) {
    pageFrame(c, 3, "ロボットを作ろう");
    const double cell = 46;
    const double step = cell * 1.06;
    miniBoard(c, 40, 240, cell, {".....", ".SS..", "..S..", "....."});
    tapMark(c, 40 + 2 * step + cell / 2, 240 + 2 * step + cell / 2);
    TextStyle small{Face::Rounded, 22, palette::kTextGrey, Align::Center};
    block_pictures::drawSuperBlock(c, 396, 250, 80);
    block_pictures::drawTorch(c, 396, 250, 80);
    c.textCentered("工具パネル", 436, 350, 200, small);
    TextStyle plus{Face::Display, 60, palette::kBlockOrange, Align::Center};
    c.textCentered("+", 336, 290, 60, plus);
    arrow(c, 280, 470, 280, 520);
    robot_pictures::drawRobot(c, {2, 2}, 150, 500, 260, 170);
    c.textCentered("ロボット完成！", 280, 685, 300, small);
    body(c,
         "特殊パネルは色に関係なくつながります。工具パネルを持っているときに特殊パネルを"
         "タップすると、つながった特殊パネルからロボットが完成！\n"
         "たくさんつなげるほど大きなロボットになります。",
         720);
}

void page4(Canvas& c) {
    pageFrame(c, 4, "工具パネルを集めよう");
    block_pictures::drawSuperBlock(c, 70, 250, 90);
    block_pictures::drawTorch(c, 70, 250, 90);
    TextStyle plus{Face::Display, 64, palette::kTextGrey, Align::Left};
    c.text("+1", 176, 258, 120, plus);
    c.roundedRect(300, 240, 200, 120, 18);
    c.fill(palette::kBackground, 1, true);
    c.stroke(palette::kSteelLight, 3);
    TextStyle big{Face::Rounded, 40, palette::kAccentDark, Align::Center};
    c.textCentered("100日", 400, 284, 200, big);
    TextStyle small{Face::Rounded, 22, palette::kTextGrey, Align::Center};
    c.textCentered("ごとに1つ", 400, 334, 200, small);
    // Two rows of six make exactly 12 blocks, the number that the caption and the body text name,
    // so the three have to agree.
    miniBoard(c, 120, 400, 34, {"444444", "444444"});
    c.textCentered("12枚以上つなげても1つ", 280, 497, 480, small);
    // A whole board with no free cell and no chain to merge: the game is over.
    miniBoard(c, 216, 532, 19, {"123412", "341234", "123412", "341234", "123412", "341234"});
    // The board just drawn has no two equal neighbours: its rows start with 1 and 3 in turn, which
    // shifts the colours by two and keeps chains out of the picture.
    c.textCentered("置ける場所がなくなるとゲームオーバー", 280, 680, 500, small, 500);
    body(c,
         "工具パネルは100日ごと、または同じ色を12枚以上つなげて特殊パネルにするともらえます。"
         "ロボットを1体作るたびに1つ使います。",
         715);
}

}  // namespace

Picture makerLogo() {
    return {"splash_1.png", 750, 1334, [](Canvas& c) {
                c.roundedRect(0, 0, 750, 1334, 0);
                c.fill(palette::kPaper);
                c.gear(375, 560, 120, 160, 12, 0.13);
                c.fillVertical(palette::kAccent.shade(0.1), palette::kAccentDark, 400, 720);
                c.circle(375, 560, 92);
                c.fill(palette::kPaper);
                TextStyle mark{Face::Display, 150, palette::kAccentDark, Align::Center};
                c.textCentered("V", 375, 566, 200, mark);
                TextStyle name{Face::Display, 110, palette::kInk, Align::Center};
                c.textCentered("VANTOR GAME", 375, 820, 700, name);
                c.roundedRect(215, 890, 320, 8, 4);
                c.fill(palette::kBlockOrange);
            }};
}

Picture title() {
    return {"splash_2.png", 750, 1334, [](Canvas& c) {
                c.roundedRect(0, 0, 750, 1334, 0);
                c.fillVertical(palette::kPaper, palette::kBackground, 0, 1334);
                for (int i = 0; i < 12; ++i) {
                    const double a = i * kPi / 6;
                    c.polygon({{375, 520},
                               {375 + std::cos(a) * 700, 520 + std::sin(a) * 700},
                               {375 + std::cos(a + 0.22) * 700, 520 + std::sin(a + 0.22) * 700}});
                    c.fill(palette::kAccent, 0.07);
                }
                miniBoard(c, 150, 250, 70, {"1S42", "S2T3"});
                TextStyle shadow{Face::Rounded, 120, palette::kInk,
                                 Align::Center, 10,  palette::kInk};
                // The dark copy goes first and 8 units lower, so that the title painted over it
                // seems to cast a shadow. Both use the same size and fitting width, or they would
                // not line up.
                c.textCentered("ゼルブリン", 375, 568, 740, shadow, 700);
                TextStyle titleStyle{Face::Rounded, 120, palette::kBlockYellow,
                                     Align::Center, 9,   palette::kAccentDark};
                c.textCentered("ゼルブリン", 375, 560, 740, titleStyle, 700);
                TextStyle sub{Face::Rounded, 34, palette::kAccentDark, Align::Center};
                c.textCentered("つなげて、組み立てて、ロボット工場！", 375, 670, 700, sub, 680);
                // drawRobot stands a robot on the bottom of its box, so the three boxes all end at
                // y = 990 (760 + 230, 860 + 130, 720 + 270), where the floor bar begins.
                robot_pictures::drawRobot(c, {2, 2}, 60, 760, 200, 230);
                robot_pictures::drawRobot(c, {1, 1}, 270, 860, 130, 130);
                robot_pictures::drawRobot(c, {3, 5}, 420, 720, 270, 270);
                c.roundedRect(0, 990, 750, 16, 0);
                c.fill(palette::kSteelDark);
            }};
}

Picture howToPlayPage(int page) {
    // page is captured by value, so the lambda stays valid after this function has returned.
    return {"no" + std::to_string(page) + ".png", kPageWidth, kPageHeight, [page](Canvas& c) {
                switch (page) {
                    case 1:
                        page1(c);
                        break;
                    case 2:
                        page2(c);
                        break;
                    case 3:
                        page3(c);
                        break;
                    // Page 4 lands here, and so does a number outside 1 to 4, though the file name
                    // still carries the number passed in.
                    default:
                        page4(c);
                        break;
                }
            }};
}

}  // namespace screen_pictures
