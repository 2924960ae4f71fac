#pragma once

#include <string>
#include <vector>

// A bar chart drawn with Cairo into a PNG: a title, labelled axes, a light grid at round values
// of the y axis, and either one label under each bar (categories) or labels on the edges
// between bars (a histogram, whose bins touch). Vertical markers (a median, quartiles) and a
// note in the top-right corner are optional. Plain data; nothing is drawn until `writePng`.
class BarChart {
  public:
    struct Marker {
        double position;  // in bar widths from the left edge of the first bar
        std::string label;
    };

    BarChart(std::string title, std::string xLabel, std::string yLabel);

    // One label per bar, drawn under its middle.
    void setCategories(std::vector<std::string> labels, std::vector<double> values);
    // `values.size() + 1` edge labels; an empty label leaves its edge unlabelled.
    void setHistogram(std::vector<std::string> edgeLabels, std::vector<double> values);
    void addMarker(double position, std::string label);
    void setNote(std::vector<std::string> lines) { note_ = std::move(lines); }

    // False when the picture could not be made or written.
    bool writePng(const std::string& path, int width = 1000, int height = 560) const;

    // Frees what Cairo and fontconfig keep for text between charts; call once, after the last.
    static void releaseFontCaches();

    // Round axis steps: 1, 2 or 5 times a power of ten, giving about `ticks` steps up to `top`.
    static double niceStep(double top, int ticks);
    // 12345 as "12,345"; 0.25 as "0.25"; 0.5 as "0.5" (two decimals at most).
    static std::string formatNumber(double value);

  private:
    std::string title_;
    std::string xLabel_;
    std::string yLabel_;
    std::vector<std::string> labels_;
    std::vector<double> values_;
    bool edges_ = false;
    std::vector<Marker> markers_;
    std::vector<std::string> note_;
};
