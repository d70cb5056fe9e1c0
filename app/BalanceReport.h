#pragma once
// The balance report's figures and its HTML page, from the match lines of
// BalanceMatch.h.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace balance {

struct Interval {
    double value = 0, low = 0, high = 0;
};

// Wilson score interval of `successes` out of `trials` at 95 %; all 0 for no trials.
Interval winRateInterval(int successes, int trials);
// Mean with a normal-approximation 95 % interval (value ± 1.96 s/√n); one
// sample gives an interval of width 0.
Interval meanInterval(const std::vector<double>& samples);
// True when the two intervals do not overlap: a difference outside them.
bool differs(const Interval& a, const Interval& b);

// The figures of one level under one configuration.
struct LevelSummary {
    int level = 0;
    std::string scene, goal;
    int matches = 0, wins = 0;
    Interval winRate, seconds, playerLength, botsKilled;
    std::vector<double> matchSeconds;
    // "goal", "allBotsDead", "playerKilled", "botGoal", "unfinished" → count.
    std::map<std::string, int> ends;
    // Who killed the player → count (largest first when shown).
    std::map<std::string, int> killers;
};

// Per level, in level order, the matches of one configuration.
std::vector<LevelSummary> summarise(const std::vector<nlohmann::ordered_json>& lines,
                                    const std::string& config);

struct ReportInput {
    std::string title;
    std::string baseName, againstName; // againstName empty without --against
    std::vector<nlohmann::ordered_json> lines;
    int plannedMatches = 0;
    bool interrupted = false;
};

// The whole page: well-formed (it parses as XML), no scripts, inline SVG.
std::string renderHtml(const ReportInput& input);

} // namespace balance
