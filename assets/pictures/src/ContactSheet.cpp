/*
 * Draws one tall PNG for checking finished atlases by eye. At the top come composed blocks, sparks
 * and robots, then every atlas page in a grid of four columns, and at the bottom four mock
 * screens. Pictures are looked up by frame name across all atlases through paintFrame and
 * frameSize, and a name that is not found leaves a gap instead of stopping the run. The mock
 * screens count y upwards from the bottom of a 750 x 1334 screen; place, designRect and designText
 * turn that into cairo's downward y, while composeBlock and Canvas::text take downward y directly.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BlockPictures.h"
#include "Canvas.h"
#include "ColorVision.h"
#include "PngFile.h"

namespace {

constexpr int kColumns = 4;
// The square slot of one atlas page. The block cell of 75 has the same name, so it must be written
// block_pictures::kCell here.
constexpr int kCell = 480;
constexpr int kCaption = 40;
constexpr int kPreviewHeight = 700;
constexpr double kDesignHeight = 1334;
// Holds 44 pixels of caption, the 504-pixel mock screens and 12 pixels below them.
constexpr int kMockRow = 560;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double square = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    for (int row = 0; row * square < h; ++row) {
        // Odd rows start one square to the right, which gives the checker pattern. The last
        // squares may stick out, and the clip cuts them off.
        for (int col = row % 2; col * square < w; col += 2) {
            cairo_rectangle(cr, x + col * square, y + row * square, square, square);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Paints the named frame, from whichever atlas holds it, stretched over (x, y, w, h).
void paintFrame(cairo_t* cr, const std::vector<BuiltAtlas>& atlases, const std::string& name,
                double x, double y, double w, double h) {
    for (const BuiltAtlas& atlas : atlases) {
        for (const PlistFrame& f : atlas.frames) {
            if (f.name != name) {
                continue;
            }
            // The whole page is painted, shifted so that the frame's corner lies on (x, y); the
            // clip is what keeps the neighbouring frames out. The shift is in page pixels, so it
            // has to follow the scale.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, w / f.width, h / f.height);
            cairo_set_source_surface(cr, atlas.page.get(), -f.x, -f.y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
    }
}

// The frame's size, or 0 x 0 when no atlas holds it.
void frameSize(const std::vector<BuiltAtlas>& atlases, const std::string& name, double& w,
               double& h) {
    // Callers may carry on with 0 x 0: paintFrame does not find the name either, and returns
    // without dividing by a size.
    w = h = 0;
    for (const BuiltAtlas& atlas : atlases) {
        for (const PlistFrame& f : atlas.frames) {
            if (f.name == name) {
                w = f.width;
                h = f.height;
                return;
            }
        }
    }
}

// A block as the block view layers it: coloured tile, gear, centre part, corner gears clipped
// to the square inside the rounded tile; or the super panel with its voltage gauge and bolt, and
// the torch over it.
void composeBlock(cairo_t* cr, const std::vector<BuiltAtlas>& atlases, double x, double y, double s,
                  int colour, int part, bool super, bool torch) {
    // Super blocks may come with colour 0, which has no tile of its own here, so they use the tile
    // of colour 1.
    paintFrame(cr, atlases, "block_base_" + std::to_string(std::max(colour, 1)) + ".png", x, y, s,
               s);
    if (super) {
        paintFrame(cr, atlases, "block_super.png", x, y, s, s);
        const double v = s * 0.67;
        paintFrame(cr, atlases, "voltage.png", x + (s - v) / 2, y + (s - v) / 2, v, v);
        const double bw = s * block_pictures::kBolt / block_pictures::kCell;
        double pw = 0;
        double ph = 0;
        frameSize(atlases, "bolt_1.png", pw, ph);
        // Keeps the bolt's proportions: on a 75 cell it is 30 wide, and a 60 x 80 picture would be
        // 40 high. Without the picture the height falls back to the width, which avoids a division
        // by zero.
        const double bh = pw > 0 ? bw * ph / pw : bw;
        paintFrame(cr, atlases, "bolt_1.png", x + s / 2 - bw / 2, y + s * 0.2 - bh / 2, bw, bh);
        if (torch) {
            paintFrame(cr, atlases, "block_torch.png", x, y, s, s);
        }
        return;
    }
    const std::string gear = "gear_" + std::to_string(colour) + ".png";
    const double g = s * 0.9;
    const double corner = g * 0.6;
    // Inset of the largest square inside the rounded tile: the corner arc crosses the diagonal at
    // radius * (1 - sqrt(0.5)) from both sides, so 12 on a 75 cell gives about 3.5.
    const double in =
        s * block_pictures::kCornerRadius * (1 - std::sqrt(0.5)) / block_pictures::kCell;
    cairo_save(cr);
    cairo_rectangle(cr, x + in, y + in, s - 2 * in, s - 2 * in);
    cairo_clip(cr);
    // Each gear is centred on a corner of the block, so the clip leaves about a quarter of it
    // showing.
    for (double cx : {x, x + s}) {
        for (double cy : {y, y + s}) {
            paintFrame(cr, atlases, gear, cx - corner / 2, cy - corner / 2, corner, corner);
        }
    }
    cairo_restore(cr);
    // Painted after the corner gears so that it lies over them where they meet.
    paintFrame(cr, atlases, gear, x + (s - g) / 2, y + (s - g) / 2, g, g);
    const double c = g * 0.8;
    paintFrame(cr, atlases,
               "block_center_" + std::to_string(colour) + "_" + std::to_string(part) + ".png",
               x + (s - c) / 2, y + (s - c) / 2, c, c);
}

// Re-colours a region of the sheet as a deuteranope sees it.
void simulateDeuteranopia(cairo_surface_t* surface, int x0, int y0, int w, int h) {
    // The pixels are changed in memory behind cairo's back, so pending drawing is flushed first
    // and the surface marked dirty at the end. The region is in surface pixels, ignores any
    // transform, and must lie inside the surface, as nothing checks it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = y0; y < y0 + h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            if (a <= 0) {
                continue;
            }
            // ARGB32 stores colours multiplied by alpha, so they are divided by it before the
            // simulation and multiplied again after. With alpha 128, a stored red of 64 means 0.5.
            const Rgb seen =
                ColorVision::deuteranopia(Rgb{((p >> 16) & 255) / 255.0 / a,
                                              ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a});
            // The simulated value is within 0..1, so the result stays within 255 and cannot spill
            // into the next channel's bits.
            const auto channel = [a](double v) {
                return static_cast<std::uint32_t>(std::lround(v * a * 255));
            };
            row[x] =
                (p & 0xff000000u) | channel(seen.r) << 16 | channel(seen.g) << 8 | channel(seen.b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// cr must draw on sheet with no transform set, because the copy and the simulation below address
// the same area in surface pixels.
void drawPreview(cairo_t* cr, cairo_surface_t* sheet, const std::vector<BuiltAtlas>& atlases,
                 int width) {
    Canvas canvas(cr);
    TextStyle caption{Face::Display, 26, palette::kInk, Align::Left};
    canvas.text("BLOCKS AS THE BOARD SHOWS THEM   (RIGHT: DEUTERANOPIA SIMULATION)", 16, 8, 1400,
                caption);
    const double s = 75;
    const double gap = 4;
    const double left = 16;
    const double top = 44;
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_rectangle(cr, left - 8, top - 8, 6 * (s + gap) + 12, 4 * (s + gap) + 12);
    cairo_fill(cr);
    for (int colour = 1; colour <= 4; ++colour) {
        for (int part = 0; part < 4; ++part) {
            composeBlock(cr, atlases, left + part * (s + gap), top + (colour - 1) * (s + gap), s,
                         colour, part, false, false);
        }
        // The fifth column shows the super block over each colour's tile, with the torch only in
        // the last row.
        composeBlock(cr, atlases, left + 4 * (s + gap), top + (colour - 1) * (s + gap), s, colour,
                     0, true, colour == 4);
    }
    const int blockWidth = static_cast<int>(6 * (s + gap) + 12);
    const int blockHeight = static_cast<int>(4 * (s + gap) + 12);
    cairo_surface_flush(sheet);
    // Copy the block grid to the right and re-colour the copy.
    const int copyX = static_cast<int>(left - 8) + blockWidth + 24;
    cairo_save(cr);
    cairo_rectangle(cr, copyX, top - 8, blockWidth, blockHeight);
    cairo_clip(cr);
    // Shifts the sheet right by 510, so the grid's left edge at 8 lands on copyX, 518. The grid is
    // 486 wide and ends at 494, so source and copy do not overlap.
    cairo_set_source_surface(cr, sheet, copyX - (left - 8), 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Recolours in place, which is why it works on the copy and leaves the left grid as drawn.
    simulateDeuteranopia(sheet, copyX, static_cast<int>(top - 8), blockWidth, blockHeight);

    // Sparks: every eighth frame over a board cell.
    const double sparkTop = top + blockHeight + 40;
    canvas.text("CONSTRUCTION SPARKS, EVERY 8TH FRAME", 16, sparkTop - 34, 900, caption);
    for (int i = 0; i < 17; ++i) {
        const double x = 16 + i * 124;
        cairo_set_source_rgb(cr, 0.3, 0.33, 0.38);
        cairo_rectangle(cr, x, sparkTop, 120, 120);
        cairo_fill(cr);
        // The 75 block sits in the middle of the 120 square, 22.5 from each side, and the spark
        // frame covers the whole square. Frame numbers start at 1, so i = 2 shows frame_17.
        composeBlock(cr, atlases, x + 22.5, sparkTop + 22.5, 75, 0, 0, true, false);
        paintFrame(cr, atlases, "frame_" + std::to_string(1 + i * 8) + ".png", x, sparkTop, 120,
                   120);
    }

    // The robots in a row, as they stand beside the plant.
    const double rowBottom = kPreviewHeight - 16;
    double x = 16;
    for (int type = 1; type <= 4; ++type) {
        const int variants = type == 1 ? 7 : type == 4 ? 1 : 6;
        for (int id = 1; id <= variants; ++id) {
            const std::string name =
                "robot_" + std::to_string(type) + "_" + std::to_string(id) + ".png";
            double w = 0;
            double h = 0;
            frameSize(atlases, name, w, h);
            paintFrame(cr, atlases, name, x, rowBottom - h, w, h);
            // Steps by less than the width, so neighbours overlap by 28 percent and the row stays
            // short.
            x += w * 0.72;
        }
    }
    double pw = 0;
    double ph = 0;
    frameSize(atlases, "zelbrin.png", pw, ph);
    paintFrame(cr, atlases, "zelbrin.png", width - pw - 16, rowBottom - ph, pw, ph);
}

// Frame (name) with its anchor at design point (x, y), y pointing up on the 750 x 1334 screen.
void place(cairo_t* cr, const std::vector<BuiltAtlas>& atlases, const std::string& name, double x,
           double y, double ax, double ay, double scale = 1) {
    double w = 0;
    double h = 0;
    frameSize(atlases, name, w, h);
    w *= scale;
    h *= scale;
    // ax and ay are fractions of the picture counted from its bottom-left corner, while paintFrame
    // wants the top-left with y down. A picture 100 high at y = 0 with ay = 0 gets its top at
    // 1234, so it stands on the bottom edge.
    paintFrame(cr, atlases, name, x - ax * w, kDesignHeight - y - (1 - ay) * h, w, h);
}

void designRect(cairo_t* cr, double x, double y, double w, double h, Rgb color, double alpha = 1) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
    cairo_rectangle(cr, x, kDesignHeight - y - h, w, h);
    cairo_fill(cr);
}

void designText(Canvas& canvas, const std::string& text, double x, double y, Face face, double size,
                Rgb color) {
    TextStyle style{face, size, color, Align::Center};
    // x and y are the middle of the text; the box is 600 wide and the text wraps there, as no
    // maxWidth is given.
    canvas.textCentered(text, x, kDesignHeight - y, 600, style);
}

// The game screen laid out as its layout rules place each picture, on a 750 x 1334 phone.
void mockGameScreen(cairo_t* cr, const std::vector<BuiltAtlas>& atlases) {
    Canvas canvas(cr);
    designRect(cr, 0, 0, 750, kDesignHeight, palette::kBackground);
    const double top = kDesignHeight;
    const double bannerY = top - 450;
    const double bannerH = 0.32 * 375;
    designRect(cr, 0, bannerY, 375, bannerH, palette::kAccent);
    designRect(cr, 375, bannerY, 375, bannerH, palette::kPaper);
    designText(canvas, "Score", 187.5, bannerY + bannerH - 22, Face::Display, 30, palette::kPaper);
    designText(canvas, "1287", 187.5, bannerY + 36, Face::Display, 50, palette::kPaper);
    designText(canvas, "Days", 562.5, bannerY + bannerH - 22, Face::Display, 30, palette::kAccent);
    designText(canvas, "142", 562.5, bannerY + 36, Face::Display, 50, palette::kAccent);
    const double plantTop = bannerY + bannerH;
    double plantW = 0;
    double plantH = 0;
    frameSize(atlases, "zelbrin.png", plantW, plantH);
    place(cr, atlases, "zelbrin.png", 750, plantTop, 1, 0);
    // Robots line up leftwards from the plant: each is anchored by its bottom-right corner, and
    // the next one starts at its left edge.
    double right = 750 - plantW;
    for (const char* robot : {"robot_1_1.png", "robot_2_3.png", "robot_3_2.png", "robot_1_6.png"}) {
        double w = 0;
        double h = 0;
        frameSize(atlases, robot, w, h);
        place(cr, atlases, robot, right, plantTop, 1, 0);
        right -= w;
    }
    place(cr, atlases, "btn_menu.png", 718, top - 32, 1, 1);
    place(cr, atlases, "btn_camera.png", 718, top - 32 - 88 - 16, 1, 1);
    const double iconX = 75 * 0.5 + 8;
    const double iconY = top - 75 - 16;
    cairo_save(cr);
    // composeBlock wants the top-left with y down, so the 60 icon starts 30 left of and 30 above
    // its centre.
    composeBlock(cr, atlases, iconX - 30, kDesignHeight - iconY - 30, 60, 1, 0, true, true);
    cairo_restore(cr);
    TextStyle count{Face::Display, 30, palette::kInk, Align::Left};
    canvas.text("x 2", iconX + 37.5 + 32, kDesignHeight - iconY - 30, 100, count);
    TextStyle tip{Face::Rounded, 24, palette::kTextGrey, Align::Left};
    canvas.text("同じ色のパネルを3枚つなげよう", 48, kDesignHeight - (top - 200) - 30, 600, tip);
    // One character per cell: a dot is empty, a digit is a colour and S is a super block.
    const char* board[6] = {"......", ".22..S", ".2..SS", "...4..", "13.44.", "11..4."};
    const double left = 140;
    double tunnelW = 0;
    double tunnelH = 0;
    frameSize(atlases, "tunnel.png", tunnelW, tunnelH);
    // Centres the board, 470 high (6 cells of 75 and 5 gaps of 4), between the banner's lower edge
    // and the tunnel's top. With a tunnel 60 high the room is 884 - 242 - 30 = 612, so 71 stay
    // free on each side and the board's top is at 813.
    const double boardTop = bannerY - ((bannerY - 242 - tunnelH / 2) - 470) / 2;
    // The board's rim: rounded corners and plain strips; the cells fill the rest.
    const double boardBottom = boardTop - 470;
    designRect(cr, left - 12, boardBottom - 18, 494, 488 + 12, palette::kBoardFrame);
    designRect(cr, left, boardBottom - 18, 470, 6, palette::kSteel);
    // The second pass flips the drawing about x = 375, so the left-hand corner pictures also serve
    // the right side. It fits because the board is centred: 140 + 470 + 140 = 750.
    for (bool mirrored : {false, true}) {
        cairo_save(cr);
        if (mirrored) {
            cairo_translate(cr, 750, 0);
            cairo_scale(cr, -1, 1);
        }
        // Wipes the side strip back to the background, so that no square rim shows behind the
        // rounded corner pictures, then the next line restores its straight part. The corners must
        // come last.
        designRect(cr, left - 12, boardBottom - 18, 12, 500, palette::kBackground);
        designRect(cr, left - 12, boardBottom, 12, 470, palette::kBoardFrame);
        place(cr, atlases, "board_frame_corner_top.png", left - 12, boardTop, 0, 0);
        place(cr, atlases, "board_frame_corner_bottom.png", left - 12, boardBottom - 18, 0, 0);
        cairo_restore(cr);
    }
    // The tray's panel: its two rounded ends and the plain middle between them.
    const double trayBottom = 250 - 101;
    place(cr, atlases, "tray_panel_end.png", 8, trayBottom, 0, 0);
    // The middle runs from 48 to 702, between the two ends. The paper laid over the steel leaves 8
    // of it showing at the bottom and 2 at the top.
    designRect(cr, 48, trayBottom, 654, 202, palette::kSteelLight);
    designRect(cr, 48, trayBottom + 8, 654, 192, palette::kPaper);
    cairo_save(cr);
    cairo_translate(cr, 750, 0);
    cairo_scale(cr, -1, 1);
    place(cr, atlases, "tray_panel_end.png", 8, trayBottom, 0, 0);
    cairo_restore(cr);
    for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < 6; ++k) {
            const double x = left + k * 79;
            const double y = kDesignHeight - (boardTop - r * 79);
            const char ch = board[r][k];
            if (ch == '.') {
                place(cr, atlases, "board_cell.png", x, boardTop - r * 79, 0, 1);
            } else {
                // x and y are already the top-left with y down, while the empty cell above is
                // placed by its top edge with y up; both land on the same spot.
                composeBlock(cr, atlases, x, y, 75, ch == 'S' ? 0 : ch - '0', 1, ch == 'S', false);
            }
        }
    }
    const double slot = (750 - 16) / 3.0;
    const int shapes[3][4] = {{3, 0, 0, 0}, {2, 4, 0, 0}, {1, 1, 3, 0}};
    for (int i = 0; i < 3; ++i) {
        const double cx = 8 + slot * (i + 0.5);
        const int blocks = i + 1;
        // Three blocks are drawn at 0.75: 56.25 each with gaps of 3, 174.75 in all, inside a slot
        // of about 244.7. Slot i holds i + 1 blocks, so the zeros that pad shapes are not read.
        const double scale = blocks >= 3 ? 0.75 : 1.0;
        const double s = 75 * scale;
        const double w = blocks * s + (blocks - 1) * 4 * scale;
        for (int b = 0; b < blocks; ++b) {
            composeBlock(cr, atlases, cx - w / 2 + b * (s + 4 * scale), kDesignHeight - 250 - s / 2,
                         s, shapes[i][b], 0, false, false);
        }
    }
}

// Paints the game screen first, then the dimming picture and the popup over it, so this order
// matters. Button positions count from the popup's bottom-left corner (px, py), with y up.
void mockSettings(cairo_t* cr, const std::vector<BuiltAtlas>& atlases) {
    mockGameScreen(cr, atlases);
    place(cr, atlases, "bg_settings_dim.png", 375, 667, 0.5, 0.5);
    double pw = 0;
    double ph = 0;
    frameSize(atlases, "bg_settings_popup.png", pw, ph);
    const double px = 375 - pw / 2;
    const double py = 667 - ph / 2;
    place(cr, atlases, "bg_settings_popup.png", 375, 667, 0.5, 0.5);
    place(cr, atlases, "btn_settings_close.png", px + pw / 2, py + 96, 0.5, 0.5);
    const char* tiles[3][3] = {
        {"btn_settings_retry.png", "btn_settings_how_to_play.png", "btn_settings_sound.png"},
        {"btn_settings_store_not_available.png", "btn_settings_credit.png",
         "btn_settings_review.png"},
        {"btn_settings_ranking.png", "btn_settings_picture.png", "btn_settings_char.png"}};
    const double xs[3] = {144, pw / 2, 434};
    const double ys[3] = {551, 401, 261};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            place(cr, atlases, tiles[r][k], px + xs[k], py + ys[r], 0.5, 0.5);
        }
    }
}

// The result screen of a game that built four robots, rank B, laid out by its rules (no banner).
void mockResult(cairo_t* cr, const std::vector<BuiltAtlas>& atlases) {
    designRect(cr, 0, 0, 750, kDesignHeight, palette::kPaper);
    double hw = 0;
    double hh = 0;
    frameSize(atlases, "result_header.png", hw, hh);
    place(cr, atlases, "result_header.png", 375, kDesignHeight, 0.5, 1);
    place(cr, atlases, "btn_score_rank.png", 750 - 32, kDesignHeight - 80, 1, 1);
    double ow = 0;
    double oh = 0;
    frameSize(atlases, "btn_ok.png", ow, oh);
    const double okY = 32 + oh / 2;
    place(cr, atlases, "btn_ok.png", 375, okY, 0.5, 0.5);
    double rw = 0;
    double rh = 0;
    frameSize(atlases, "rank_B.png", rw, rh);
    // Stacks from the bottom: the OK button stands 32 above the edge, and the rank picture 32
    // above the button.
    const double rankY = okY + oh / 2 + 32 + rh / 2;
    place(cr, atlases, "rank_B.png", 375, rankY, 0.5, 0.5);
    const double cw = (750 - 32) / 3.0;
    const double ch = cw * 1.6;
    const double contentHeight = (ch + 8) * 2 + 16 + (rankY + rh / 2 + 32);
    // The list shows at most the space under the header. Any excess becomes scroll, which moves
    // the cells down so that the first row is the one in view.
    const double viewHeight = std::min(contentHeight, kDesignHeight - hh);
    const double scroll = contentHeight - viewHeight;  // shown scrolled to the top
    const char* robots[4][2] = {{"robot_1_3.png", "tag_robot_1_3.png"},
                                {"robot_2_4.png", "tag_robot_2_4.png"},
                                {"robot_3_1.png", "tag_robot_3_1.png"},
                                {"robot_1_5.png", "tag_robot_1_5.png"}};
    for (int i = 0; i < 4; ++i) {
        const double x = (cw + 8) * (i % 3) + 8;
        // Bottom edge of the cell, three cells to a row. Taking scroll off contentHeight leaves
        // viewHeight, so with a view of 1134 the first row's bottom is at 1134 - 8 - 390.9, about
        // 735, and the fourth robot starts a second row 390.9 lower.
        const double y = (contentHeight - 8) - (ch + 8) * (i / 3 + 1) - scroll;
        double tw = 0;
        double th = 0;
        frameSize(atlases, robots[i][1], tw, th);
        place(cr, atlases, robots[i][1], x + cw / 2, y, 0.5, 0);
        // The tag stands on the cell's bottom, and the robot is centred in the space left above
        // it.
        place(cr, atlases, robots[i][0], x + cw / 2, y + (th + ch) / 2 + 4, 0.5, 0.5);
    }
    // Painted again so that the header lies over robots reaching up into it; the button has to
    // follow, as it lies on the header.
    place(cr, atlases, "result_header.png", 375, kDesignHeight, 0.5, 1);
    place(cr, atlases, "btn_score_rank.png", 750 - 32, kDesignHeight - 80, 1, 1);
}

// Catalog page 1 (small robots 1 to 4, the last two not built yet), laid out by its rules.
void mockCatalog(cairo_t* cr, const std::vector<BuiltAtlas>& atlases) {
    Canvas canvas(cr);
    designRect(cr, 0, 0, 750, kDesignHeight, palette::kPaper);
    double hw = 0;
    double hh = 0;
    frameSize(atlases, "catalog_header.png", hw, hh);
    place(cr, atlases, "catalog_header.png", 375, kDesignHeight, 0.5, 1);
    const double bar = 112;
    place(cr, atlases, "btn_v.png", 375, 0, 0.5, 0);
    place(cr, atlases, "next.png", 750, bar / 2, 1, 0.5);
    const double panelBottom = bar + 16;
    const double panelHeight = kDesignHeight - hh - 16 - panelBottom;
    const double pw = 750;
    TextStyle title{Face::Rounded, 32, palette::kTextGrey, Align::Center};
    const double titleTop = panelBottom + panelHeight;
    canvas.text("小型編", pw / 2 - 300, kDesignHeight - titleTop, 600, title);
    TextStyle subtitle{Face::Rounded, 18, palette::kTextGrey, Align::Center};
    canvas.text("1個以上の部品から制作可能", pw / 2 - 300, kDesignHeight - (titleTop - 48), 600,
                subtitle);
    const double s = panelHeight - 48 - 26;
    const int n = 4;
    // Four equal rows with 8 between them, after 74 is set aside from the panel's height. If s is
    // 824, each row is 200 high, and the centres run from y = 860 for k = 0 down to 236 for k = 3.
    const double h = (s - 8 * (n - 1)) / n;
    TextStyle info{Face::Rounded, 22, palette::kTextGrey, Align::Left};
    for (int k = 0; k < n; ++k) {
        const bool unlocked = k < 2;
        const std::string id = std::to_string(k + 1);
        const std::string picture = unlocked ? "robot_1_" + id + ".png" : "robot_unknown.png";
        double w = 0;
        double ph = 0;
        frameSize(atlases, picture, w, ph);
        // Robots alternate sides, even rows on the left and odd ones on the right, and tags and
        // texts mirror that below.
        const double x = k % 2 == 0 ? 110 : pw - 110;
        const double y = panelBottom + (h + 8) * (n - k) - h / 2;
        place(cr, atlases, picture, x, y, 0.5, 0.5);
        double tw = 0;
        double th = 0;
        frameSize(atlases, "tag_robot_1_" + id + ".png", tw, th);
        const double tagX = k % 2 == 0 ? 32 : pw - 32 - tw;
        place(cr, atlases, "tag_robot_1_" + id + ".png", tagX, y - ph / 2 - 16, 0, 1);
        if (unlocked) {
            // The text takes the side the robot leaves free, 32 away from it. A robot 160 wide
            // gives a box of 432, from 222 in an even row and from 96 in an odd one.
            const double boxWidth = pw - 110 - w - 48;
            const double bx = k % 2 == 0 ? x + w / 2 + 32 : x - w / 2 - 32 - boxWidth;
            canvas.text(k == 0 ? "工場で最初に組み立てられる小さなロボット。背中のゼンマイで"
                                 "一日中元気に動きマス。"
                               : "ボルトを締めるのが得意な小型ロボット。ラインの隙間をすばやく"
                                 "走り回りマス。",
                        bx, kDesignHeight - y - 40, boxWidth, info);
        } else {
            const double px = k % 2 == 0 ? (pw + x) / 2 : (x - w) / 2;
            place(cr, atlases, "robot_info_unknown.png", px, y, 0.5, 0.5);
        }
    }
}

}  // namespace

bool ContactSheet::write(const std::vector<BuiltAtlas>& atlases, const std::string& path) {
    // Rounds up, so 5 atlases take 2 rows. With none the grid has no rows, and the preview and the
    // mock screens are still drawn.
    const int rows = static_cast<int>((atlases.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kCell;
    const int height = kPreviewHeight + rows * (kCell + kCaption) + kMockRow;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    // A new ARGB32 surface is transparent, so it is painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawPreview(cr, sheet, atlases, width);
    Canvas canvas(cr);
    for (size_t i = 0; i < atlases.size(); ++i) {
        const BuiltAtlas& atlas = atlases[i];
        const double x = (i % kColumns) * kCell;
        const double y = kPreviewHeight + (i / kColumns) * (kCell + kCaption);
        const double pw = cairo_image_surface_get_width(atlas.page.get());
        const double ph = cairo_image_surface_get_height(atlas.page.get());
        // Fits the page into 464 x 464 with its proportions kept: 1024 x 512 is scaled by about
        // 0.45, and a page smaller than the slot is enlarged. The checkerboard below shows through
        // where the page is transparent.
        const double scale = std::min((kCell - 16) / pw, (kCell - 16) / ph);
        const double dx = x + (kCell - pw * scale) / 2;
        const double dy = y + kCaption + (kCell - 16 - ph * scale) / 2;
        checkerboard(cr, dx, dy, pw * scale, ph * scale);
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, atlas.page.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle caption{Face::Display, 26, palette::kInk, Align::Left};
        const std::string text = atlas.name + "   " + std::to_string(static_cast<int>(pw)) + " x " +
                                 std::to_string(static_cast<int>(ph)) + "   " +
                                 std::to_string(atlas.frames.size()) + " frames";
        canvas.text(text, x + 10, y + 8, kCell - 20, caption);
    }
    const double mockTop = kPreviewHeight + rows * (kCell + kCaption);
    // 504 / 1334 is about 0.38, so a screen is about 283 wide and the four fit side by side.
    const double mockScale = (kMockRow - 56) / kDesignHeight;
    TextStyle caption{Face::Display, 26, palette::kInk, Align::Left};
    canvas.text("GAME SCREEN, SETTINGS MENU, RESULT AND CATALOG AS LAID OUT ON A 750 X 1334 SCREEN",
                16, mockTop + 8, 1400, caption);
    int column = 0;
    for (auto mock : {mockGameScreen, mockSettings, mockResult, mockCatalog}) {
        cairo_save(cr);
        cairo_translate(cr, 16 + column * (750 * mockScale + 24), mockTop + 44);
        cairo_scale(cr, mockScale, mockScale);
        // The clip is the phone's outline, so a picture hanging over the edge of one screen does
        // not reach the next. The restore below undoes both clip and transform.
        cairo_rectangle(cr, 0, 0, 750, kDesignHeight);
        cairo_clip(cr);
        mock(cr, atlases);
        cairo_restore(cr);
        ++column;
    }
    cairo_destroy(cr);
    // The surface is freed after the write whether or not it worked, and the caller gets the
    // outcome.
    const bool ok = PngFile::write(path, sheet);
    cairo_surface_destroy(sheet);
    return ok;
}
