/*
 * Draws a bar chart as a PNG with cairo. The setters only store what to draw; layout and drawing
 * happen in writePng(), which works from back to front: grid, bars, labels, axes, markers, then
 * the note box. Bars, labels and markers share one slot width for x, so they line up. Font and
 * colour are state of the cairo context, so they must be set before text is measured or drawn.
 */
#include "BarChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Margins in pixels around the plot; the title, tick labels and axis labels are drawn inside them
// at fixed offsets.
constexpr double kLeft = 96;
constexpr double kRight = 32;
constexpr double kTop = 64;
constexpr double kBottom = 84;
constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0.15, 0.15, 0.18};
constexpr Rgb kGrid{0.88, 0.89, 0.91};
constexpr Rgb kBar{0.26, 0.47, 0.71};
constexpr Rgb kMarker{0.84, 0.33, 0.16};

void setColour(cairo_t* cr, Rgb colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

void setFont(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Measures in the font set at the time, so setFont() must come first.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Draws `text` with its anchor at (x, y): align 0 left, 0.5 centred, 1 right; y is the baseline.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double align) {
    cairo_move_to(cr, x - align * textWidth(cr, text), y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

BarChart::BarChart(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

void BarChart::setCategories(std::vector<std::string> labels, std::vector<double> values) {
    labels_ = std::move(labels);
    values_ = std::move(values);
    edges_ = false;
}

// Takes one label more than there are values, since the labels stand at the bar edges;
// setCategories() takes one per bar.
void BarChart::setHistogram(std::vector<std::string> edgeLabels, std::vector<double> values) {
    labels_ = std::move(edgeLabels);
    values_ = std::move(values);
    edges_ = true;
}

void BarChart::addMarker(double position, std::string label) {
    markers_.push_back({position, std::move(label)});
}

// Cairo must drop its cached fonts before fontconfig shuts down, because they hold fontconfig
// objects. No cairo object may be alive at this point.
void BarChart::releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

double BarChart::niceStep(double top, int ticks) {
    if (top <= 0 || ticks <= 0) {
        return 1;
    }
    const double raw = top / ticks;
    // The power of ten at or below the raw step, which the factors then multiply. For a top of 37
    // and 5 ticks, raw is 7.4 and power 1; 1, 2 and 5 all fall short, so the result is 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

std::string BarChart::formatNumber(double value) {
    char buffer[64];
    if (std::abs(value - std::round(value)) > 1e-9) {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        std::string text = buffer;
        text.erase(text.find_last_not_of('0') + 1);
        return text;
    }
    const long long whole = std::llround(value);
    // The sign is kept out of the digits so that grouping counts digits alone; otherwise -123
    // would come out as -,123.
    std::snprintf(buffer, sizeof buffer, "%lld", whole < 0 ? -whole : whole);
    const std::string digits = buffer;
    std::string grouped = whole < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three: 12345 gets one
        // at i = 2, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

bool BarChart::writePng(const std::string& path, int width, int height) const {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    // Cairo hands back an error surface rather than null, so failure shows in its status.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();
    // A new RGB24 surface is black, so the white background has to be painted first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const double plotWidth = width - kLeft - kRight;
    const double plotHeight = height - kTop - kBottom;
    const double bottom = kTop + plotHeight;

    setColour(cr, kInk);
    setFont(cr, 22, true);
    drawText(cr, title_, kLeft, 38, 0);

    // The y axis runs from 0 to a round value a little above the tallest bar.
    const double tallest = values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
    const double step = niceStep(tallest > 0 ? tallest : 1, 5);
    // At least one step, so that a chart whose bars are all 0 does not divide by zero below. A
    // tallest bar of 37 gives steps of 10 and a top of 40.
    const double top = std::max(step, std::ceil(tallest / step) * step);
    setFont(cr, 13);
    cairo_set_line_width(cr, 1);
    // The half step of slack keeps the top tick despite rounding errors in the repeated addition.
    for (double tick = 0; tick <= top + step / 2; tick += step) {
        const double y = std::round(bottom - tick / top * plotHeight) + 0.5;
        setColour(cr, kGrid);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kLeft + plotWidth, y);
        cairo_stroke(cr);
        setColour(cr, kInk);
        drawText(cr, formatNumber(tick), kLeft - 10, y + 4.5, 1);
    }

    const double count = static_cast<double>(std::max<std::size_t>(values_.size(), 1));
    const double slot = plotWidth / count;
    // Histogram bars nearly touch, as their ranges adjoin; categories leave a quarter of the slot
    // free. A slot of 20 gives gaps of 2 and 5.
    const double gap = edges_ ? std::min(2.0, slot * 0.1) : slot * 0.25;
    setColour(cr, kBar);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const double barHeight = values_[i] / top * plotHeight;
        cairo_rectangle(cr, kLeft + static_cast<double>(i) * slot + gap / 2, bottom - barHeight,
                        slot - gap, barHeight);
    }
    cairo_fill(cr);

    // Labels under the bars, thinned out so that neighbours never overlap.
    setColour(cr, kInk);
    setFont(cr, 13);
    double widest = 0;
    for (const std::string& label : labels_) {
        widest = std::max(widest, textWidth(cr, label));
    }
    // With labels up to 50 wide and slots of 20, 62 / 20 rounds up to 4, so every fourth label is
    // drawn.
    const std::size_t every =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + 12) / slot)));
    for (std::size_t i = 0; i < labels_.size(); i += every) {
        const double x = kLeft + (static_cast<double>(i) + (edges_ ? 0.0 : 0.5)) * slot;
        if (edges_) {
            cairo_move_to(cr, std::round(x) + 0.5, bottom);
            cairo_line_to(cr, std::round(x) + 0.5, bottom + 5);
            cairo_stroke(cr);
        }
        drawText(cr, labels_[i], x, bottom + 22, 0.5);
    }

    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, kLeft, kTop);
    cairo_line_to(cr, kLeft, bottom);
    cairo_line_to(cr, kLeft + plotWidth, bottom);
    cairo_stroke(cr);

    // Marker labels take the first of two rows where they clear the label before them; they
    // are drawn last, on white, so that no dashed line runs through them.
    setFont(cr, 13, true);
    double rowEnds[2] = {-1e9, -1e9};
    std::vector<int> rows;
    for (const Marker& marker : markers_) {
        const double x = kLeft + marker.position * slot;
        const double half = textWidth(cr, marker.label) / 2;
        // With labels 40 wide at 100 and 130, the second starts at 110, not past 120 + 6, so it
        // goes to row 1. Markers must be added from left to right, as only the last end in each
        // row is kept.
        const int row = x - half > rowEnds[0] + 6 ? 0 : 1;
        rowEnds[row] = x + half;
        rows.push_back(row);
        setColour(cr, kMarker);
        const double dashes[] = {6, 4};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x, kTop + 18 + 16 * row);
        cairo_line_to(cr, x, bottom);
        cairo_stroke(cr);
        // The dash pattern stays set on the context and would otherwise carry over to the note's
        // border.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    for (std::size_t k = 0; k < markers_.size(); ++k) {
        const double x = kLeft + markers_[k].position * slot;
        const double baseline = kTop + 12 + 16 * rows[k];
        const double width = textWidth(cr, markers_[k].label);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, x - width / 2 - 3, baseline - 12, width + 6, 16);
        cairo_fill(cr);
        setColour(cr, kMarker);
        drawText(cr, markers_[k].label, x, baseline, 0.5);
    }

    setColour(cr, kInk);
    setFont(cr, 15);
    drawText(cr, xLabel_, kLeft + plotWidth / 2, height - 24.0, 0.5);
    cairo_save(cr);
    // Moving the origin first makes the quarter turn pivot on the label's own centre, so it reads
    // upwards beside the axis.
    cairo_translate(cr, 26, kTop + plotHeight / 2);
    cairo_rotate(cr, -M_PI / 2);
    drawText(cr, yLabel_, 0, 0, 0.5);
    cairo_restore(cr);

    if (!note_.empty()) {
        // The note sits in a white box in the top-right corner of the plot, over the grid.
        setFont(cr, 14);
        double noteWidth = 0;
        for (const std::string& line : note_) {
            noteWidth = std::max(noteWidth, textWidth(cr, line));
        }
        const double boxWidth = noteWidth + 20;
        const double boxHeight = 19.0 * static_cast<double>(note_.size()) + 12;
        const double boxLeft = kLeft + plotWidth - boxWidth - 8;
        const double boxTop = kTop + 8;
        cairo_rectangle(cr, boxLeft + 0.5, boxTop + 0.5, boxWidth, boxHeight);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept so that the stroke below outlines the same box.
        cairo_fill_preserve(cr);
        setColour(cr, kGrid);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        setColour(cr, kInk);
        double noteY = boxTop + 22;
        for (const std::string& line : note_) {
            drawText(cr, line, boxLeft + 10, noteY, 0);
            noteY += 19;
        }
    }

    cairo_surface_flush(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
