/*
 * Turns the command line into an Options record, reading the arguments from left to right. Flags
 * set a field directly, while options with a value fetch the next argument through a helper that
 * also moves the loop on; numbers must then parse as a whole and lie in range. The first bad
 * argument ends the parse with a message, and fields that are not named keep the defaults of the
 * struct. The usage text is a separate literal, so a new option has to be added there too.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

namespace {

// The number must fill the whole string: from_chars takes no leading space or plus sign, reports
// overflow in ec and leaves ptr at the first unread character. So 12 and -12 pass, while 12a, +12
// and an empty string fail.
bool toInt(const char* s, long long& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// strtod stops at the first character it cannot use, so end must have moved and must stand on the
// terminator. 2.5 passes, 2.5s stops at the s and fails, and an empty string leaves end at s.
bool toDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

} // namespace

// The defaults quoted here (3 levels, 3 seconds, 1280x720) repeat the initial values in Options
// and have to change together with them.
const char* optionsUsage() {
    return "usage: orbit [options]\n"
           "  --headless            run without a window\n"
           "  --autopilot           the player's worm steers itself\n"
           "  --levels N            headless demo: stop after N levels (default 3)\n"
           "  --level N             start at level number N (stores index N-1 and number N)\n"
           "  --data-dir DIR        where saves (prefs.sqlite3), orbit.log and analytics.jsonl live\n"
           "  --remote-config FILE  JSON object of tuning documents overriding the built-in ones\n"
           "  --seed N              seed of the random generator (default: the clock)\n"
           "  --scene NAME          open a level scene directly\n"
           "  --control             read control commands (JSON lines) on standard input\n"
           "  --script FILE         read control commands from a file\n"
           "  --screenshot FILE     write a PNG of the window and exit (with --after SECONDS)\n"
           "  --after SECONDS       when to take the screenshot (default 3)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --verbose             information and warnings on standard error too (always in orbit.log)\n"
           "  --write-icon FILE     draw the game's icon as a PNG of --size pixels (square) and exit\n"
           "  --ray-isa NAME        diagnostics: Embree's instruction set for rays (default sse2; \"\" = its "
           "own choice)\n"
           "  --version             print the version and exit\n"
           "  --replay FILE         show a recorded match (DATA/replays/*.orbitreplay) in the window\n"
           "  --replay-from FRAME   with --replay: start the viewer at that frame\n"
           "  --replay-speed X      with --replay: start at 0.5, 1, 2 or 4 times the speed\n"
           "  --verify              with --headless --replay: re-simulate and check it (exit 0 when equal)\n"
           "\n"
           "       orbit balance [--levels A-B] [--seeds N] [--jobs J] [--remote-config F]\n"
           "                     [--against G] --out DIR\n"
           "  plays autopilot matches of every level for every seed and writes\n"
           "  DIR/report.html and DIR/results.jsonl (orbit balance --help)\n";
}

// Fills o as it goes, so after a false return it still holds what came before the bad argument.
// When an option with a value is repeated, the last one counts.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i itself, so that the loop's increment then steps past the value: for --levels
        // 5 at index 1, i becomes 2 here and 3 on the next round. v points into argv and owns
        // nothing.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value after " + a;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autopilot")
            o.autopilot = true;
        else if (a == "--control")
            o.control = true;
        else if (a == "--verify")
            o.verify = true;
        else if (a == "--replay") {
            if (!value(v))
                return false;
            o.replay = v;
        } else if (a == "--replay-from") {
            if (!value(v))
                return false;
            // Frame 0 is allowed. Refusing negatives keeps the default of -1 distinct from a frame
            // that was given.
            if (!toInt(v, n) || n < 0) {
                error = "--replay-from needs a frame number";
                return false;
            }
            o.replayFrom = n;
        } else if (a == "--replay-speed") {
            if (!value(v))
                return false;
            double d = 0;
            // Comparing with == is exact here, because 0.5, 1, 2 and 4 are powers of two. The
            // negated form also refuses NaN, which equals none of them.
            if (!toDouble(v, d) || !(d == 0.5 || d == 1 || d == 2 || d == 4)) {
                error = "--replay-speed is 0.5, 1, 2 or 4";
                return false;
            }
            o.replaySpeed = d;
        } else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--write-icon") {
            if (!value(v))
                return false;
            o.writeIcon = v;
        } else if (a == "--ray-isa") {
            if (!value(v))
                return false;
            o.rayIsa = v;
        } else if (a == "--data-dir") {
            if (!value(v))
                return false;
            o.dataDir = v;
        } else if (a == "--remote-config") {
            if (!value(v))
                return false;
            o.remoteConfig = v;
        } else if (a == "--scene") {
            if (!value(v))
                return false;
            o.scene = v;
        } else if (a == "--script") {
            if (!value(v))
                return false;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return false;
            o.screenshot = v;
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            // Parsed as a signed 64-bit number, so the largest seed is 2^63 - 1. Zero is a real
            // seed, since the optional marks a missing one.
            if (!toInt(v, n) || n < 0) {
                error = "--seed needs a non-negative integer";
                return false;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--level") {
            if (!value(v))
                return false;
            // Zero is refused because a level of 0 in Options means that the stored progress is
            // kept.
            if (!toInt(v, n) || n < 1 || n > 100000) {
                error = "--level needs a positive integer";
                return false;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--levels") {
            if (!value(v))
                return false;
            if (!toInt(v, n) || n < 1 || n > 100000) {
                error = "--levels needs a positive integer";
                return false;
            }
            o.levels = static_cast<int>(n);
        } else if (a == "--balance-match") {
            if (!value(v))
                return false;
            if (!toInt(v, n) || n < 1 || n > 100000) {
                error = "--balance-match needs a level number";
                return false;
            }
            o.balanceMatch = static_cast<int>(n);
            // Holds for any order of arguments, since no option sets headless back to false.
            o.headless = true;
        } else if (a == "--after") {
            if (!value(v))
                return false;
            double d = 0;
            if (!toDouble(v, d) || d < 0) {
                error = "--after needs a number of seconds";
                return false;
            }
            o.screenshotAfter = d;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            // 1280x720 gives a count of 2, while 1280 alone gives 1 and fails. Both bounds are
            // inclusive, and o changes only after they hold.
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
