// The report's page: one self-contained HTML file, every chart an inline SVG drawn here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/Report.h"

namespace app {
namespace {

// With these margins the plot area is 780 by 240 pixels: x runs from 60 to 840, and y from 20 at
// the top to 260 at the bottom.
constexpr int kWidth = 860, kHeight = 300;
constexpr int kLeft = 60, kRight = 20, kTop = 20, kBottom = 40;
const char* const kPalette[] = {"#2e86de", "#e67e22", "#27ae60", "#8e44ad",
                                "#c0392b", "#16a085", "#d35400", "#7f8c8d"};

// Rounds to the given number of decimals, none by default. snprintf cuts the text at 63
// characters, so an extreme value is shortened rather than written past the buffer.
std::string Num(double v, int decimals = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Works in a single pass, so the ampersands it inserts are not escaped again. Single quotes pass
// through unchanged: the result fits element text, not the single-quoted attributes written in
// this page.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A chart area with linear axes; x and y map data to pixels.
struct Plot {
    // The data ranges come first so that callers can fill them by aggregate initialization, in
    // this order. The body gathers SVG elements, and later ones paint over earlier ones, so call
    // Axes before drawing data.
    double x0, x1, y0, y1;
    std::string body;

    // An empty range maps to the middle of the plot instead of dividing by zero. With a range of
    // 0.5 to 10.5, level 1 lands at 60 + 0.05 * 780 = 99. Values outside the range are not
    // clamped.
    double X(double x) const {
        return kLeft + (x1 > x0 ? (x - x0) / (x1 - x0) : 0.5) * (kWidth - kLeft - kRight);
    }
    // SVG's y grows downwards, so the scaled value is subtracted from the bottom edge: 0.5 on a 0
    // to 1 axis gives 260 - 120 = 140. An empty range maps to the bottom.
    double Y(double y) const {
        return kHeight - kBottom - (y1 > y0 ? (y - y0) / (y1 - y0) : 0) * (kHeight - kTop - kBottom);
    }

    void Axes(const std::string& xLabel, const std::string& yLabel, int yTicks = 5) {
        body += "<line x1='" + Num(kLeft) + "' y1='" + Num(kHeight - kBottom) + "' x2='" +
                Num(kWidth - kRight) + "' y2='" + Num(kHeight - kBottom) + "' stroke='#333'/>";
        body += "<line x1='" + Num(kLeft) + "' y1='" + Num(kTop) + "' x2='" + Num(kLeft) + "' y2='" +
                Num(kHeight - kBottom) + "' stroke='#333'/>";
        // Draws yTicks + 1 grid lines, both ends included, so yTicks must be at least 1. On a 0 to
        // 1 axis the default gives 0, 0.2 and so on up to 1, 48 pixels apart.
        for (int i = 0; i <= yTicks; ++i) {
            const double v = y0 + (y1 - y0) * i / yTicks;
            body += "<line x1='" + Num(kLeft) + "' x2='" + Num(kWidth - kRight) + "' y1='" + Num(Y(v), 1) +
                    "' y2='" + Num(Y(v), 1) + "' stroke='#eee'/>";
            // Ranges under 5 get two decimals, or the win rate's ticks would all round to 0 or 1.
            // The 4 pixels added to y bring the text's baseline down so that the label sits level
            // with its grid line.
            body += "<text x='" + Num(kLeft - 6) + "' y='" + Num(Y(v) + 4, 1) + "' text-anchor='end'>" +
                    Num(v, y1 - y0 < 5 ? 2 : 0) + "</text>";
        }
        body += "<text x='" + Num((kWidth + kLeft) / 2.0) + "' y='" + Num(kHeight - 6) +
                "' text-anchor='middle'>" + Escape(xLabel) + "</text>";
        body += "<text x='14' y='" + Num(kHeight / 2.0) + "' transform='rotate(-90 14 " + Num(kHeight / 2.0) +
                ")' text-anchor='middle'>" + Escape(yLabel) + "</text>";
    }
    void XTicks(const std::vector<int>& values) {
        // Thins the labels on long axes: 100 values give a step of 5 and 20 labels, while 39 still
        // give a step of 1. The lower bound of 1 keeps the loop advancing when there are fewer
        // than 20 values.
        const size_t step = std::max<size_t>(1, values.size() / 20);
        for (size_t i = 0; i < values.size(); i += step)
            body += "<text x='" + Num(X(values[i]), 1) + "' y='" + Num(kHeight - kBottom + 16) +
                    "' text-anchor='middle'>" + std::to_string(values[i]) + "</text>";
    }
    void Line(const std::vector<std::pair<double, double>>& points, const char* colour,
              const std::string& title) {
        if (points.empty()) return;
        std::string d;
        // The first point becomes a move and the rest become line segments. A single point
        // therefore yields a path with no visible stroke.
        for (auto [x, y] : points) d += (d.empty() ? "M" : " L") + Num(X(x), 1) + " " + Num(Y(y), 1);
        body += "<path d='" + d + "' fill='none' stroke='" + colour + "' stroke-width='2'><title>" +
                Escape(title) + "</title></path>";
    }
    // Copies the body as it stands, so call this after everything has been drawn.
    std::string Svg(const std::string& title) const {
        return "<figure><figcaption>" + Escape(title) +
               "</figcaption><svg xmlns='http://www.w3.org/2000/svg' width='" + Num(kWidth) + "' height='" +
               Num(kHeight) + "' viewBox='0 0 " + Num(kWidth) + " " + Num(kHeight) +
               "' font-family='sans-serif' font-size='11'>" + body + "</svg></figure>\n";
    }
};

// Keeps the report's order. The charts take the first and last entries as the ends of their axis,
// so they rely on ascending levels.
std::vector<int> Levels(const BalanceReport& r) {
    std::vector<int> out;
    for (const LevelSummary& s : r.levels) out.push_back(s.level);
    return out;
}

// Tolerates a missing or odd comparison: anything but an object with "levels" gives an empty map,
// and entries without a numeric level and win rate are skipped. If a level appears twice, the last
// entry wins.
std::map<int, double> CompareWinRates(const nlohmann::json& compare) {
    std::map<int, double> out;
    if (!compare.is_object() || !compare.contains("levels")) return out;
    for (const auto& l : compare["levels"])
        if (l.contains("level") && l.contains("winRate") && l["level"].is_number() &&
            l["winRate"].is_number())
            out[l["level"].get<int>()] = l["winRate"].get<double>();
    return out;
}

std::string WinRateChart(const BalanceReport& r, const nlohmann::json& compare) {
    const std::vector<int> levels = Levels(r);
    // Has to come before front() and back(), which need at least one level.
    if (levels.empty()) return "";
    // Half a level of padding on each side keeps the first and last bars inside the plot. The y
    // axis is fixed at 0 to 1, so charts of different reports can be compared by eye.
    Plot p{levels.front() - 0.5, levels.back() + 0.5, 0, 1, ""};
    p.Axes("level", "win rate");
    p.XTicks(levels);
    // Bars take 70% of the distance between levels: with ten consecutive levels that is 78 * 0.7 =
    // 54.6 pixels. The 2 pixel minimum keeps them visible when there are hundreds of levels.
    const double width = std::max(2.0, (p.X(1) - p.X(0)) * 0.7);
    for (const LevelSummary& s : r.levels) {
        const char* colour = s.flags.empty() ? "#2e86de" : "#c0392b";
        // A rect is placed by its top edge, so y comes from the win rate and the height reaches
        // down to zero. A rate of 0.75 starts at 80 and is 180 pixels high.
        p.body += "<rect x='" + Num(p.X(s.level) - width / 2, 1) + "' y='" + Num(p.Y(s.winRate), 1) +
                  "' width='" + Num(width, 1) + "' height='" + Num(p.Y(0) - p.Y(s.winRate), 1) + "' fill='" +
                  colour + "'><title>level " + std::to_string(s.level) + ": " + Num(s.winRate * 100) +
                  "% of " + std::to_string(s.attempts) + "</title></rect>";
    }
    const double low = r.options.lowWinRate;
    p.body += "<line x1='" + Num(kLeft) + "' x2='" + Num(kWidth - kRight) + "' y1='" + Num(p.Y(low), 1) +
              "' y2='" + Num(p.Y(low), 1) + "' stroke='#c0392b' stroke-dasharray='4 3'/>";
    // Compared levels beyond this report's range are left out, because X would place them outside
    // the axes.
    for (auto [level, rate] : CompareWinRates(compare))
        if (level >= levels.front() && level <= levels.back())
            p.body += "<circle cx='" + Num(p.X(level), 1) + "' cy='" + Num(p.Y(rate), 1) +
                      "' r='4' fill='none' stroke='#333'><title>compared report: " + Num(rate * 100) +
                      "%</title></circle>";
    return p.Svg(compare.is_object()
                     ? "Win rate per level (bars: this report; circles: compared report)"
                     : "Win rate per level (red: levels that stand out; dashed: the threshold)");
}

std::string CrowdBoxes(const BalanceReport& r) {
    std::vector<int> chosen = r.options.boxLevels;
    if (chosen.empty() && !r.levels.empty()) {
        // Without a choice in the options, takes the first, middle and last level; of ten, the
        // middle is the sixth. Short reports repeat entries, and since equal ones are adjacent,
        // unique leaves one chart for one level and two for two.
        chosen = {r.levels.front().level, r.levels[r.levels.size() / 2].level, r.levels.back().level};
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }
    std::string out;
    for (int level : chosen) {
        auto it = std::find_if(r.levels.begin(), r.levels.end(),
                               [&](const LevelSummary& s) { return s.level == level; });
        // A chosen level that the report lacks, or one without road data, gets no chart.
        if (it == r.levels.end() || it->roads.empty()) continue;
        double top = 1;
        for (const Spread& s : it->roads) top = std::max(top, s.max);
        // The axis leaves about a tenth of headroom and ends on a whole number: a top of 47 gives
        // 51.7, rounded up to 52. Starting top at 1 keeps the range from being empty when every
        // crowd is zero.
        Plot p{0.5, it->roads.size() + 0.5, 0, std::ceil(top * 1.1), ""};
        p.Axes("road", "crowd");
        std::vector<int> roads;
        for (size_t k = 1; k <= it->roads.size(); ++k) roads.push_back(static_cast<int>(k));
        p.XTicks(roads);
        const double w = std::max(4.0, (p.X(1) - p.X(0)) * 0.5);
        for (size_t k = 0; k < it->roads.size(); ++k) {
            const Spread& s = it->roads[k];
            const double x = p.X(static_cast<double>(k + 1));
            // The whisker from minimum to maximum goes first, so the box covers its middle part
            // and the median line stays on top of both.
            p.body += "<line x1='" + Num(x, 1) + "' x2='" + Num(x, 1) + "' y1='" + Num(p.Y(s.min), 1) +
                      "' y2='" + Num(p.Y(s.max), 1) + "' stroke='#555'/>";
            // The upper quartile is the box's top edge. When both quartiles are equal the height
            // would be 0, so at least 1 pixel is drawn.
            p.body += "<rect x='" + Num(x - w / 2, 1) + "' y='" + Num(p.Y(s.q3), 1) + "' width='" +
                      Num(w, 1) + "' height='" + Num(std::max(1.0, p.Y(s.q1) - p.Y(s.q3)), 1) +
                      "' fill='#aed6f1' stroke='#2e86de'><title>road " + std::to_string(k + 1) + ": median " +
                      Num(s.median, 1) + ", quartiles " + Num(s.q1, 1) + " to " + Num(s.q3, 1) +
                      "</title></rect>";
            p.body += "<line x1='" + Num(x - w / 2, 1) + "' x2='" + Num(x + w / 2, 1) + "' y1='" +
                      Num(p.Y(s.median), 1) + "' y2='" + Num(p.Y(s.median), 1) +
                      "' stroke='#154360' stroke-width='2'/>";
        }
        out += p.Svg("Crowd as it leaves each road, level " + std::to_string(level) +
                     " (box: quartiles, line: median)");
    }
    return out;
}

std::string CoinCurves(const BalanceReport& r) {
    size_t longest = 0;
    double top = 1;
    for (const RunReport& run : r.runs) {
        longest = std::max(longest, run.levels.size());
        for (const LevelRecord& l : run.levels) top = std::max(top, static_cast<double>(l.coinsAfter));
    }
    if (longest == 0) return "";
    // The x axis counts levels played in a run, not level numbers, so a retry moves the curve one
    // step right. It ends at 2 or later, which keeps the range from being empty when the longest
    // run has one entry.
    Plot p{1, static_cast<double>(std::max<size_t>(2, longest)), 0, top * 1.05, ""};
    p.Axes("level played (attempts included)", "coins");
    std::vector<int> ticks;
    for (size_t i = 1; i <= longest; ++i) ticks.push_back(static_cast<int>(i));
    p.XTicks(ticks);
    for (size_t k = 0; k < r.runs.size(); ++k) {
        std::vector<std::pair<double, double>> points;
        for (size_t i = 0; i < r.runs[k].levels.size(); ++i)
            points.emplace_back(static_cast<double>(i + 1),
                                static_cast<double>(r.runs[k].levels[i].coinsAfter));
        // The eight colours repeat from the ninth run on; the seed in the tooltip still tells such
        // runs apart.
        p.Line(points, kPalette[k % std::size(kPalette)], "seed " + std::to_string(r.runs[k].seed));
    }
    return p.Svg("Coins over the levels, one line per run");
}

std::string Difficulty(const BalanceReport& r) {
    const std::vector<int> levels = Levels(r);
    if (levels.empty()) return "";
    double top = 1;
    for (const LevelSummary& s : r.levels) top = std::max({top, s.enemyHealth, s.playerHealth});
    // A report with a single level, say 5, gets the range 5 to 6 instead of an empty one. Both
    // curves share one y axis, so their heights compare directly.
    Plot p{static_cast<double>(levels.front()),
           static_cast<double>(std::max(levels.back(), levels.front() + 1)), 0, top * 1.05, ""};
    p.Axes("level", "total health at the fight");
    p.XTicks(levels);
    std::vector<std::pair<double, double>> enemy, player;
    for (const LevelSummary& s : r.levels)
        if (s.enemyHealth > 0) {
            // Levels without enemy health are dropped from both curves, so the two keep matching
            // points and their lines run straight across the gap.
            enemy.emplace_back(s.level, s.enemyHealth);
            player.emplace_back(s.level, s.playerHealth);
        }
    p.Line(enemy, "#c0392b", "enemy formation");
    p.Line(player, "#27ae60", "player's grid");
    return p.Svg("Difficulty: the enemy formation's health (red) beside the player's grid (green)");
}

std::string Tables(const BalanceReport& r, const nlohmann::json& compare) {
    std::string out = "<h2>Levels that stand out</h2>\n<table><tr><th>level</th><th>why</th></tr>\n";
    int flagged = 0;
    // Writes one row per reason, so a level with two flags appears twice.
    for (const LevelSummary& s : r.levels)
        for (const std::string& f : s.flags) {
            out += "<tr><td>" + std::to_string(s.level) + "</td><td>" + Escape(f) + "</td></tr>\n";
            ++flagged;
        }
    if (flagged == 0) out += "<tr><td colspan='2'>none</td></tr>\n";
    out += "</table>\n";
    const auto other = CompareWinRates(compare);
    out += "<h2>Every level</h2>\n<table><tr><th>level</th><th>attempts</th><th>win rate</th>";
    // These two headers and the two cells in each row below depend on the same test; change them
    // together or the columns shift.
    if (!other.empty()) out += "<th>compared</th><th>change</th>";
    out +=
        "<th>defeats on grid</th><th>lost on run</th><th>crowd at grid</th><th>units</th><th>coins "
        "earned</th>"
        "<th>coins spent</th><th>ads taken / offered</th><th>enemy health</th><th>player health</th><th>game "
        "s</th></tr>\n";
    for (const LevelSummary& s : r.levels) {
        out += "<tr><td>" + std::to_string(s.level) + "</td><td>" + std::to_string(s.attempts) + "</td><td>" +
               Num(s.winRate * 100) + "%</td>";
        if (!other.empty()) {
            auto it = other.find(s.level);
            // A level missing from the compared report gets two empty cells to keep the row
            // aligned. The change is in percentage points: 0.62 against 0.55 shows 7.
            out += it == other.end() ? "<td></td><td></td>"
                                     : "<td>" + Num(it->second * 100) + "%</td><td>" +
                                           Num((s.winRate - it->second) * 100) + "</td>";
        }
        // The cells follow the order of the header row above, so a new column has to be added in
        // both places.
        out += "<td>" + std::to_string(s.defeatsOnGrid) + "</td><td>" + std::to_string(s.lostOnRun) +
               "</td><td>" + Num(s.crowdAtGrid.median, 1) + "</td><td>" + Num(s.unitsOnGrid.median, 1) +
               "</td><td>" + Num(s.coinsEarned) + "</td><td>" + Num(s.coinsSpent) + "</td><td>" +
               std::to_string(s.adsTaken) + " / " + std::to_string(s.adsOffered) + "</td><td>" +
               Num(s.enemyHealth) + "</td><td>" + Num(s.playerHealth) + "</td><td>" + Num(s.gameSeconds, 1) +
               "</td></tr>\n";
    }
    return out + "</table>\n";
}

}  // namespace

// Joins the introduction, charts and tables into one page. A chart with no data returns an empty
// string and simply disappears, while the tables are written in any case. A compare value that is
// not an object adds no circles or columns.
std::string ToHtml(const BalanceReport& r, const nlohmann::json& compare) {
    const ReportOptions& o = r.options;
    std::string page =
        "<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'><title>Quarrytide balance "
        "report</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#222;max-width:900px}"
        "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:3px "
        "8px;text-align:right}"
        "figure{margin:16px 0}figcaption{font-weight:bold;margin-bottom:4px}</style></head><body>\n"
        "<h1>Balance report</h1>\n<p>" +
        std::to_string(r.runs.size()) + " runs of " + std::to_string(o.levels) +
        " levels from a fresh store, seeds " + std::to_string(o.seed) + " to " +
        std::to_string(o.seed + static_cast<uint64_t>(o.runs) - 1) +
        ", content: " + Escape(o.contentDir.empty() ? "shipped" : o.contentDir) + ". Played in " +
        Num(r.wallSeconds, 1) + " s. A level stands out when it is won less than " + Num(o.lowWinRate * 100) +
        "% of the time or its enemies have more than " + Num(o.healthJump, 1) +
        " times the health of the level before.</p>\n";
    page += WinRateChart(r, compare);
    page += Difficulty(r);
    page += CrowdBoxes(r);
    page += CoinCurves(r);
    page += Tables(r, compare);
    return page + "</body></html>\n";
}

}  // namespace app
