/*
 * Turns the match lines of a run into one HTML page. summarise picks the lines of one
 * configuration and groups them by level into LevelSummary records, using winRateInterval and
 * meanInterval for the figures. renderHtml calls it once or twice, lines the two lists up level by
 * level, and hands them to three chart builders and a table loop. Those address the data as
 * configs[k][l], with k the configuration and l the position of the level, so both lists must hold
 * the same levels in the same order. Everything is built as strings in memory; writing the page
 * out is left to the caller.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace balance {

namespace {

// Used as the number of standard errors on each side, by both the Wilson and the mean interval.
constexpr double kZ = 1.959963984540054; // two-sided 95 %

// These strings must equal the "end" values printed by runBalanceMatch, because they are the
// lookup keys into LevelSummary::ends. A kind not listed here is counted by summarise but gets no
// bar segment and no text.
const char* const kEndKinds[] = {"goal", "allBotsDead", "playerKilled", "botGoal", "unfinished"};
// Shares its index with kEndKinds and kEndColours, so a new kind needs an entry at the same
// position in all three. The order is also that of the bar segments, the legend and the table
// text. The words go into the page unescaped and must stay free of markup characters.
const char* const kEndWords[] = {"won by goal", "won: all bots dead", "player killed",
                                 "a bot reached the goal", "unfinished"};
const char* const kEndColours[] = {"#2e9d5b", "#7cc576", "#d9534f", "#f0ad4e", "#9e9e9e"};
// Indexed by configuration: 0 is A (base), 1 is B (against). A third configuration would need a
// third colour, or the charts would read past the end.
const char* const kConfigColours[] = {"#3465a4", "#c4622d"};

// Works for element text and for attribute values in either kind of quote, hence the two quote
// cases. Bytes of multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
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
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Used for coordinates as well as figures: "%.*f" gives a set number of decimals and no exponent.
// snprintf cuts the text at the buffer size instead of writing past it.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes a fraction, not a percentage: 0.8 becomes "80 %".
std::string percent(double v) {
    return fixed(v * 100.0, 0) + " %";
}

// Gives the rounded rate with its bounds in a grey span, such as 80 % (49–94) for 8 wins in 10.
// The result is markup and must not be escaped again.
std::string rateText(const Interval& i) {
    return percent(i.value) + " <span class=\"ci\">(" + fixed(i.low * 100.0, 0) + "–" +
           fixed(i.high * 100.0, 0) + ")</span>";
}

std::string meanText(const Interval& i, int decimals) {
    return fixed(i.value, decimals) + " <span class=\"ci\">(" + fixed(i.low, decimals) + "–" +
           fixed(i.high, decimals) + ")</span>";
}

// Takes the samples by value because it sorts them, so the caller's vector keeps its order and
// need not be sorted beforehand.
double quantile(std::vector<double> sorted, double q) {
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    // Interpolates linearly between the two nearest ranks. For 10, 20, 30, 40 and q = 0.25, pos is
    // 0.75, so i = 0, frac = 0.75 and the result is 10 × 0.25 + 20 × 0.75 = 17.5.
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    // For q = 1, or a single sample, there is no element after i; the largest value is the answer
    // and sorted[i + 1] would be out of range.
    if (i + 1 >= sorted.size())
        return sorted.back();
    return sorted[i] * (1 - frac) + sorted[i + 1] * frac;
}

// A missing key and a value of another type both give an empty string. summarise relies on this
// for "killer", which is null in the match line when no worm is known.
std::string str(const nlohmann::ordered_json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-numeric value counts as 0 instead of throwing, so such a line still enters the
// averages.
double num(const nlohmann::ordered_json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

// One cell of a figure, marked when it differs from the other configuration's.
std::string cell(const std::string& text, bool marked) {
    // The text is inserted as it is, since rateText and meanText already contain markup; plain
    // text from outside would have to be escaped by the caller.
    return marked ? "<td class=\"diff\">" + text + " ◆</td>" : "<td>" + text + "</td>";
}

// Collects one inline SVG: the constructor writes the opening tag, the chart functions stream
// shapes into svg, and done() closes it. Call done() once and last, as it appends the end tag to
// the same stream.
struct Chart {
    std::ostringstream svg;
    int width, height;
    Chart(int w, int h, const std::string& label) : width(w), height(h) {
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << ' ' << h << "\" role=\"img\" aria-label=\"" << escape(label)
            << "\">";
    }
    std::string done() {
        svg << "</svg>";
        return svg.str();
    }
};

// Pixels kept free around the plot area: the left margin holds the tick labels, the bottom one the
// level numbers and the word "level".
constexpr int kLeft = 56, kRight = 16, kTop = 16, kBottom = 40;

// Win rate per level: one bar per configuration with its interval as a whisker.
std::string winRateChart(const std::vector<std::vector<LevelSummary>>& configs) {
    // Only the first list is measured, yet the loops index each list with l, so the lists must
    // have equal length; renderHtml sees to that.
    const size_t levels = configs.front().size();
    // Each level gets 64 pixels and the chart is at least 480 wide: 10 levels give 640 + 56 + 16 =
    // 712, while up to 6 levels stay at 480.
    const int w = std::max(480, static_cast<int>(levels) * 64 + kLeft + kRight), h = 260;
    Chart c(w, h, "Win rate per level with 95 % intervals");
    const double plotW = w - kLeft - kRight, plotH = h - kTop - kBottom;
    // SVG y grows downwards, so the rate is inverted. With plotH = 260 - 16 - 40 = 204, a rate of
    // 1 lands at 16, 0.5 at 118 and 0 at 220.
    auto y = [&](double rate) { return kTop + plotH * (1.0 - rate); };
    for (int tick = 0; tick <= 4; ++tick) {
        const double r = tick / 4.0;
        c.svg << "<line x1=\"" << kLeft << "\" x2=\"" << w - kRight << "\" y1=\"" << fixed(y(r), 1)
              << "\" y2=\"" << fixed(y(r), 1) << "\" stroke=\"#ddd\"/>";
        c.svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << fixed(y(r) + 4, 1) << "\" text-anchor=\"end\">"
              << tick * 25 << " %</text>";
    }
    // The max keeps the division defined when there are no levels; the chart then shows just its
    // grid and axis.
    const double slot = plotW / static_cast<double>(std::max<size_t>(levels, 1));
    // The bars of a level share 70 % of its slot, leaving 15 % free on each side. With a 64 pixel
    // slot and two configurations each bar gets 22.4 pixels, of which 2 are left as a gap.
    const double barW = slot * 0.7 / static_cast<double>(configs.size());
    for (size_t l = 0; l < levels; ++l) {
        const double x0 = kLeft + slot * static_cast<double>(l) + slot * 0.15;
        for (size_t k = 0; k < configs.size(); ++k) {
            const LevelSummary& s = configs[k][l];
            const double x = x0 + barW * static_cast<double>(k);
            // The rectangle starts at the rate's y and reaches down to the zero line. A level
            // without matches has a rate of 0 and so a bar of no height.
            c.svg << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << fixed(y(s.winRate.value), 1) << "\" width=\""
                  << fixed(barW - 2, 1) << "\" height=\"" << fixed(plotH * s.winRate.value, 1) << "\" fill=\""
                  << kConfigColours[k] << "\"><title>level " << s.level << ": " << percent(s.winRate.value)
                  << "</title></rect>";
            const double mx = x + (barW - 2) / 2;
            c.svg << "<line x1=\"" << fixed(mx, 1) << "\" x2=\"" << fixed(mx, 1) << "\" y1=\""
                  << fixed(y(s.winRate.low), 1) << "\" y2=\"" << fixed(y(s.winRate.high), 1)
                  << "\" stroke=\"#222\" stroke-width=\"1.5\"/>";
        }
        // x0 already includes the 15 % margin, so adding 35 % puts the label in the middle of the
        // slot, whatever the number of bars.
        c.svg << "<text x=\"" << fixed(x0 + slot * 0.35, 1) << "\" y=\"" << h - kBottom + 16
              << "\" text-anchor=\"middle\">" << configs.front()[l].level << "</text>";
    }
    c.svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << h - 6
          << "\" text-anchor=\"middle\">level</text>";
    return c.done();
}

// Match length per level: a box (quartiles), the median and whiskers to the
// shortest and longest match.
std::string lengthChart(const std::vector<std::vector<LevelSummary>>& configs, double maxSeconds) {
    const size_t levels = configs.front().size();
    const int w = std::max(480, static_cast<int>(levels) * 64 + kLeft + kRight), h = 260;
    Chart c(w, h, "Match length per level in game seconds");
    const double plotW = w - kLeft - kRight, plotH = h - kTop - kBottom;
    // Rounds the axis up to a multiple of 30 seconds: 95 gives 120, with ticks at 0, 30, 60, 90
    // and 120. The floor of 10 keeps y from dividing by zero when no match has a length.
    const double top = std::max(10.0, std::ceil(maxSeconds / 30.0) * 30.0);
    auto y = [&](double s) { return kTop + plotH * (1.0 - s / top); };
    for (int tick = 0; tick <= 4; ++tick) {
        const double s = top * tick / 4.0;
        c.svg << "<line x1=\"" << kLeft << "\" x2=\"" << w - kRight << "\" y1=\"" << fixed(y(s), 1)
              << "\" y2=\"" << fixed(y(s), 1) << "\" stroke=\"#ddd\"/>";
        c.svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << fixed(y(s) + 4, 1) << "\" text-anchor=\"end\">"
              << fixed(s, 0) << " s</text>";
    }
    const double slot = plotW / static_cast<double>(std::max<size_t>(levels, 1));
    const double boxW = slot * 0.7 / static_cast<double>(configs.size());
    for (size_t l = 0; l < levels; ++l) {
        const double x0 = kLeft + slot * static_cast<double>(l) + slot * 0.15;
        for (size_t k = 0; k < configs.size(); ++k) {
            const LevelSummary& s = configs[k][l];
            // Without samples quantile would return 0 and a box would appear at the bottom as if
            // matches had lasted no time.
            if (s.matchSeconds.empty())
                continue;
            const double lo = quantile(s.matchSeconds, 0), q1 = quantile(s.matchSeconds, 0.25),
                         med = quantile(s.matchSeconds, 0.5), q3 = quantile(s.matchSeconds, 0.75),
                         hi = quantile(s.matchSeconds, 1);
            const double x = x0 + boxW * static_cast<double>(k), mx = x + (boxW - 2) / 2;
            c.svg << "<line x1=\"" << fixed(mx, 1) << "\" x2=\"" << fixed(mx, 1) << "\" y1=\""
                  << fixed(y(lo), 1) << "\" y2=\"" << fixed(y(hi), 1) << "\" stroke=\"#555\"/>";
            // The top edge is q3, because longer times lie higher up and have the smaller y. The
            // height is at least 1 pixel so that the box stays visible when the quartiles
            // coincide, as with a single match.
            c.svg << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << fixed(y(q3), 1) << "\" width=\""
                  << fixed(boxW - 2, 1) << "\" height=\"" << fixed(std::max(1.0, y(q1) - y(q3)), 1)
                  << "\" fill=\"" << kConfigColours[k] << "\" fill-opacity=\"0.75\"><title>level " << s.level
                  << ": median " << fixed(med, 1) << " s</title></rect>";
            // Drawn after the box so that the median line lies on top of it.
            c.svg << "<line x1=\"" << fixed(x, 1) << "\" x2=\"" << fixed(x + boxW - 2, 1) << "\" y1=\""
                  << fixed(y(med), 1) << "\" y2=\"" << fixed(y(med), 1)
                  << "\" stroke=\"#111\" stroke-width=\"2\"/>";
        }
        c.svg << "<text x=\"" << fixed(x0 + slot * 0.35, 1) << "\" y=\"" << h - kBottom + 16
              << "\" text-anchor=\"middle\">" << configs.front()[l].level << "</text>";
    }
    c.svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << h - 6
          << "\" text-anchor=\"middle\">level</text>";
    return c.done();
}

// How matches ended: one 100 % bar per level and configuration.
std::string endsChart(const std::vector<std::vector<LevelSummary>>& configs) {
    const size_t levels = configs.front().size();
    const int rowH = 18, gap = 8;
    // One row per level and configuration, a gap after each level and 36 pixels for the legend.
    // Ten levels with two configurations need 16 + 20 × 18 + 10 × 8 + 36 = 492. Changes to how
    // yPos advances below must be matched here, or the legend is cut off.
    const int h =
        kTop + static_cast<int>(levels * configs.size()) * rowH + static_cast<int>(levels) * gap + 36;
    const int w = 800, left = 90;
    Chart c(w, h, "How matches ended per level");
    const double plotW = w - left - kRight;
    int yPos = kTop;
    for (size_t l = 0; l < levels; ++l) {
        for (size_t k = 0; k < configs.size(); ++k) {
            const LevelSummary& s = configs[k][l];
            std::string label = "level " + std::to_string(s.level);
            if (configs.size() > 1)
                label += k == 0 ? " A" : " B";
            c.svg << "<text x=\"" << left - 6 << "\" y=\"" << yPos + rowH - 5 << "\" text-anchor=\"end\">"
                  << escape(label) << "</text>";
            double x = left;
            for (size_t e = 0; e < std::size(kEndKinds); ++e) {
                // Looked up with find because the summary is const and holds only the kinds that
                // occurred.
                auto it = s.ends.find(kEndKinds[e]);
                if (it == s.ends.end() || s.matches == 0)
                    continue;
                // The multiplication by the double plotW comes first, so this is not an integer
                // division. With plotW = 800 - 90 - 16 = 694, 5 of 20 matches take 173.5 pixels.
                const double part = plotW * it->second / s.matches;
                c.svg << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << yPos << "\" width=\"" << fixed(part, 1)
                      << "\" height=\"" << rowH - 2 << "\" fill=\"" << kEndColours[e] << "\"><title>"
                      << kEndWords[e] << ": " << it->second << "</title></rect>";
                x += part;
            }
            yPos += rowH;
        }
        yPos += gap;
    }
    // The legend goes below the last row, where yPos now stands, and lists all kinds even if some
    // did not occur.
    double x = left;
    for (size_t e = 0; e < std::size(kEndKinds); ++e) {
        c.svg << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << yPos + 4
              << "\" width=\"12\" height=\"12\" fill=\"" << kEndColours[e] << "\"/>";
        c.svg << "<text x=\"" << fixed(x + 16, 1) << "\" y=\"" << yPos + 14 << "\">" << kEndWords[e]
              << "</text>";
        // Text width is estimated at 7.2 pixels per character, since nothing here can measure it.
        // "won by goal" has 11 characters, so the next entry starts 16 + 79.2 + 14 = 109.2 pixels
        // further right.
        x += 16 + 7.2 * static_cast<double>(std::string(kEndWords[e]).size()) + 14;
    }
    return c.done();
}

std::string topKillers(const LevelSummary& s) {
    // The map yields names in alphabetical order and the stable sort keeps that order among equal
    // counts, so the same results give the same text.
    std::vector<std::pair<std::string, int>> list(s.killers.begin(), s.killers.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (size_t i = 0; i < list.size() && i < 3; ++i) {
        if (!out.empty())
            out += ", ";
        // Names come from the match lines, so they are escaped here; renderHtml inserts the
        // returned text directly.
        out += escape(list[i].first) + " ×" + std::to_string(list[i].second);
    }
    return out.empty() ? "–" : out;
}

std::string endsText(const LevelSummary& s) {
    std::string out;
    // Walks kEndKinds instead of the map so that the text follows the order of the chart's legend,
    // not the alphabet.
    for (size_t e = 0; e < std::size(kEndKinds); ++e) {
        auto it = s.ends.find(kEndKinds[e]);
        if (it == s.ends.end())
            continue;
        if (!out.empty())
            out += ", ";
        out += std::string(kEndWords[e]) + " " + std::to_string(it->second);
    }
    return out;
}

} // namespace

Interval winRateInterval(int successes, int trials) {
    if (trials <= 0)
        return {};
    // For 8 wins in 10, p = 0.8, the centre is about 0.717 and half about 0.227, giving 0.49 to
    // 0.94. The centre is pulled towards one half, so the interval is not symmetric about p. Ten
    // wins in 10 still give a low bound of about 0.72, where a plain normal interval would have no
    // width.
    const double n = trials, p = successes / n, z2 = kZ * kZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // The clamps keep rounding errors from pushing a bound outside 0 to 1 when no match or every
    // match was won.
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Interval meanInterval(const std::vector<double>& samples) {
    if (samples.empty())
        return {};
    double sum = 0;
    for (double v : samples)
        sum += v;
    const double n = static_cast<double>(samples.size()), mean = sum / n;
    // The variance below divides by n - 1, which would be 0 for one sample.
    if (samples.size() < 2)
        return {mean, mean, mean};
    double sq = 0;
    for (double v : samples)
        sq += (v - mean) * (v - mean);
    // Standard deviation of the sample over √n, times kZ. For 40, 50 and 60 the mean is 50, sq is
    // 200, the deviation 10 and half about 11.3, so the interval is 38.7 to 61.3.
    const double half = kZ * std::sqrt(sq / (n - 1)) / std::sqrt(n);
    return {mean, mean - half, mean + half};
}

bool differs(const Interval& a, const Interval& b) {
    // Strict comparisons: intervals that just touch count as overlapping. 0.49–0.94 and 0.10–0.45
    // differ, since 0.45 < 0.49.
    return a.high < b.low || b.high < a.low;
}

std::vector<LevelSummary> summarise(const std::vector<nlohmann::ordered_json>& lines,
                                    const std::string& config) {
    // Keyed by level number, which gives the ascending order of the result whatever the order of
    // the lines.
    std::map<int, LevelSummary> byLevel;
    // Samples needed only for the two means stay in these local maps; matchSeconds lives in the
    // summary because the length chart needs the single values for its quartiles.
    std::map<int, std::vector<double>> lengths, kills;
    for (const nlohmann::ordered_json& line : lines) {
        if (str(line, "config") != config)
            continue;
        const int level = static_cast<int>(num(line, "level"));
        LevelSummary& s = byLevel[level];
        s.level = level;
        // The first line that has a scene name supplies it for the whole level; the goal works the
        // same way.
        if (s.scene.empty())
            s.scene = str(line, "scene");
        if (s.goal.empty())
            s.goal = str(line, "goal");
        // Unfinished matches count here too but are never wins, so they lower the win rate.
        ++s.matches;
        if (str(line, "result") == "win")
            ++s.wins;
        s.matchSeconds.push_back(num(line, "seconds"));
        lengths[level].push_back(num(line, "playerLength"));
        kills[level].push_back(num(line, "botsKilled"));
        ++s.ends[str(line, "end")];
        if (str(line, "end") == "playerKilled") {
            const std::string killer = str(line, "killer");
            // A player can be killed with no worm named in the line; such deaths get an entry of
            // their own so that the killer counts add up to the "playerKilled" count.
            ++s.killers[killer.empty() ? "(no worm)" : killer];
        }
    }
    std::vector<LevelSummary> out;
    for (auto& [level, s] : byLevel) {
        // A level is in the map only if a line created it, so matches is at least 1 here. The
        // figures must be filled in before s is moved into the result.
        s.winRate = winRateInterval(s.wins, s.matches);
        s.seconds = meanInterval(s.matchSeconds);
        s.playerLength = meanInterval(lengths[level]);
        s.botsKilled = meanInterval(kills[level]);
        out.push_back(std::move(s));
    }
    return out;
}

std::string renderHtml(const ReportInput& input) {
    std::vector<std::vector<LevelSummary>> configs{summarise(input.lines, "base")};
    // The name of the second configuration decides whether there is a comparison; if it is empty,
    // lines marked "against" are ignored.
    const bool paired = !input.againstName.empty();
    if (paired) {
        configs.push_back(summarise(input.lines, "against"));
        // Both lists cover the same levels, so that rows line up; a level
        // missing from one side (an interrupted run) shows empty figures.
        std::map<int, LevelSummary> a, b;
        for (auto& s : configs[0])
            a[s.level] = s;
        for (auto& s : configs[1])
            b[s.level] = s;
        // If A has levels 1, 2, 3 and B has 1, 2, B gains an empty level 3, and the next loop does
        // the reverse. The placeholders keep matches at 0, which later code tests before using
        // their figures.
        for (auto& [level, s] : a)
            if (!b.count(level))
                b[level].level = level;
        for (auto& [level, s] : b)
            if (!a.count(level))
                a[level].level = level;
        // Refilled from maps with identical keys, so position l now means the same level in both
        // lists.
        configs[0].clear();
        configs[1].clear();
        for (auto& [level, s] : a)
            configs[0].push_back(s);
        for (auto& [level, s] : b)
            configs[1].push_back(s);
    }
    // Taken over both configurations, so that their boxes share one time axis.
    double maxSeconds = 0;
    for (const auto& list : configs)
        for (const auto& s : list)
            for (double v : s.matchSeconds)
                maxSeconds = std::max(maxSeconds, v);

    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\"/>\n"
      << "<title>" << escape(input.title) << "</title>\n<style>\n"
      << "body{font-family:sans-serif;margin:24px;color:#222;max-width:1100px}\n"
      << "table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid #ccc;padding:4px "
         "8px;text-align:left;"
         "vertical-align:top}\n"
      << "th{background:#f3f3f3}.ci{color:#777;font-size:90%}.diff{background:#fff3c4;font-weight:bold}\n"
      << "svg text{font-size:12px;fill:#333}.key span{display:inline-block;width:12px;height:12px;margin:0 "
         "4px 0 12px}\n"
      << "</style>\n</head>\n<body>\n";
    h << "<h1>" << escape(input.title) << "</h1>\n";
    // Counts the matches actually summarised, which can be fewer than planned after an
    // interruption or failures.
    int done = 0;
    for (const auto& list : configs)
        for (const auto& s : list)
            done += s.matches;
    h << "<p>" << done << " of " << input.plannedMatches << " autopilot matches";
    if (input.interrupted)
        h << " (the run was interrupted: the figures cover the matches done)";
    h << ". Intervals are 95 %: Wilson for rates, normal approximation for means. Match lengths are game "
         "seconds "
         "from the start button to the level's end.</p>\n";
    h << "<p class=\"key\">";
    h << "<span style=\"background:" << kConfigColours[0] << "\"></span>A: " << escape(input.baseName);
    if (paired)
        h << "<span style=\"background:" << kConfigColours[1] << "\"></span>B: " << escape(input.againstName)
          << " — figures of B whose interval does not overlap A's are marked ◆";
    h << "</p>\n";

    // The headline: hardest and easiest level of A.
    const LevelSummary* hardest = nullptr;
    const LevelSummary* easiest = nullptr;
    for (const auto& s : configs[0]) {
        if (s.matches == 0)
            continue;
        // Strict comparisons, so the lowest level number wins a tie; if all rates are equal, both
        // pointers name the same level.
        if (!hardest || s.winRate.value < hardest->winRate.value)
            hardest = &s;
        if (!easiest || s.winRate.value > easiest->winRate.value)
            easiest = &s;
    }
    if (hardest && easiest)
        h << "<p>Hardest level for A: " << hardest->level << " (" << escape(hardest->scene) << ", "
          << percent(hardest->winRate.value) << " won); easiest: " << easiest->level << " ("
          << escape(easiest->scene) << ", " << percent(easiest->winRate.value) << " won).</p>\n";

    h << "<h2>Win rate</h2>\n" << winRateChart(configs) << "\n";
    h << "<h2>Match length</h2>\n" << lengthChart(configs, maxSeconds) << "\n";
    h << "<h2>How matches ended</h2>\n" << endsChart(configs) << "\n";

    h << "<h2>Per level</h2>\n<table>\n<tr><th>level</th><th>scene</th><th>goal</th>";
    if (paired)
        h << "<th></th>";
    h << "<th>matches</th><th>win rate</th><th>mean length (s)</th><th>player length at the end</th>"
         "<th>bots killed</th><th>how matches ended</th><th>who killed the player</th></tr>\n";
    for (size_t l = 0; l < configs[0].size(); ++l) {
        for (size_t k = 0; k < configs.size(); ++k) {
            const LevelSummary& s = configs[k][l];
            // Only rows of B have a counterpart, so the marks appear on B alone, as the key says.
            const LevelSummary* other = paired && k == 1 ? &configs[0][l] : nullptr;
            // An empty level has intervals of 0 to 0, which would differ from nearly everything;
            // both sides need matches before they are compared.
            const bool comparable = other && other->matches > 0 && s.matches > 0;
            h << "<tr>";
            // The first row of a pair writes level, scene and goal with a rowspan over both rows,
            // so the B row must leave these cells out. This happens before the check for matches,
            // so the pair stays intact even if A has none.
            if (k == 0) {
                const std::string span = paired ? " rowspan=\"2\"" : "";
                h << "<td" << span << ">" << s.level << "</td><td" << span << ">" << escape(s.scene)
                  << "</td><td" << span << ">" << escape(s.goal) << "</td>";
            }
            if (paired)
                h << "<td>" << (k == 0 ? "A" : "B") << "</td>";
            h << "<td>" << s.matches << "</td>";
            if (s.matches == 0) {
                // Spans the six columns after "matches"; the number must change along with the
                // header row.
                h << "<td colspan=\"6\">no matches</td></tr>\n";
                continue;
            }
            h << cell(rateText(s.winRate), comparable && differs(s.winRate, other->winRate));
            h << cell(meanText(s.seconds, 1), comparable && differs(s.seconds, other->seconds));
            h << cell(meanText(s.playerLength, 1),
                      comparable && differs(s.playerLength, other->playerLength));
            h << cell(meanText(s.botsKilled, 2), comparable && differs(s.botsKilled, other->botsKilled));
            h << "<td>" << endsText(s) << "</td><td>" << topKillers(s) << "</td></tr>\n";
        }
    }
    h << "</table>\n</body>\n</html>\n";
    return h.str();
}

} // namespace balance
