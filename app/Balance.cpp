/*
 * Plays a grid of levels and seeds by starting this same program once per match, and gathers the
 * results into a JSON-lines file and an HTML report. runBalance parses the options, prepares the
 * output folder, plans all matches and then keeps up to the wanted number of processes running.
 * Each process writes one JSON line to its own result file, which is read when the process ends.
 * Results are kept by plan index, so the output order does not depend on which match finishes
 * first. The exit code is 0 for a full run or help, 1 after failed or interrupted matches and 2
 * for bad options or setup.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BalanceReport.h"

namespace fs = std::filesystem;

namespace {

// The handler only sets this flag, since little else may be done inside a signal handler; the main
// loop reads it and does the stopping.
volatile sig_atomic_t interrupted = 0;
void onInterrupt(int) {
    interrupted = 1;
}

const char* const kUsage =
    "usage: orbit balance [--levels A-B] [--seeds N] [--jobs J] [--remote-config F] [--against G] --out DIR\n"
    "  --levels A-B          level numbers to play (default 1-10); a single number plays one level\n"
    "  --seeds N             matches per level, seeds 1..N (default 20)\n"
    "  --jobs J              matches played at once, one process each (default: the cores)\n"
    "  --remote-config F     remote documents of configuration A (default: the built-in ones)\n"
    "  --against G           remote documents of configuration B, played on the same levels and seeds\n"
    "  --out DIR             where report.html and results.jsonl are written\n";

struct Settings {
    int firstLevel = 1, lastLevel = 10, seeds = 20, jobs = 0;
    std::string remoteConfig, against, out;
};

// The whole text must be a number: "12x" stops at the x and fails, and so does an empty text.
bool parseInt(const std::string& text, int& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parse(int argc, char** argv, Settings& s, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            // False with an empty error means help was asked for; runBalance then prints the usage
            // to stdout and returns 0.
            error.clear();
            return false;
        }
        // The options below all take a value, so this test comes before the name is looked at; an
        // unknown option in last place is therefore reported as a missing value.
        if (i + 1 >= argc) {
            error = "missing value after " + a;
            return false;
        }
        const std::string v = argv[++i];
        if (a == "--levels") {
            // "3-7" splits into 3 and 7. Without a dash the whole text serves as both ends, so "5"
            // plays level 5 alone; "-3" leaves the first end empty and is refused.
            const size_t dash = v.find('-');
            const std::string from = v.substr(0, dash),
                              to = dash == std::string::npos ? v : v.substr(dash + 1);
            if (!parseInt(from, s.firstLevel) || !parseInt(to, s.lastLevel) || s.firstLevel < 1 ||
                s.lastLevel < s.firstLevel || s.lastLevel > 10000) {
                error = "--levels needs A-B with 1 <= A <= B";
                return false;
            }
        } else if (a == "--seeds") {
            if (!parseInt(v, s.seeds) || s.seeds < 1 || s.seeds > 100000) {
                error = "--seeds needs a positive number";
                return false;
            }
        } else if (a == "--jobs") {
            if (!parseInt(v, s.jobs) || s.jobs < 1 || s.jobs > 1024) {
                error = "--jobs needs a positive number";
                return false;
            }
        } else if (a == "--remote-config") {
            s.remoteConfig = v;
        } else if (a == "--against") {
            s.against = v;
        } else if (a == "--out") {
            s.out = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (s.out.empty()) {
        error = "--out DIR is needed";
        return false;
    }
    return true;
}

// One planned match. Its position in the plan is also its index into the results.
struct Match {
    std::string config; // "base" or "against"
    std::string remoteConfig;
    int level = 0;
    int seed = 0;
    fs::path dataDir, resultFile;
};

// Starts one match process; returns its pid, or -1.
pid_t launch(const std::string& self, const Match& m) {
    std::vector<std::string> args = {
        self,     "--headless",           "--balance-match", std::to_string(m.level),
        "--seed", std::to_string(m.seed), "--data-dir",      m.dataDir.string()};
    // With no file named the option is left out altogether, and the match runs on its built-in
    // documents.
    if (!m.remoteConfig.empty()) {
        args.push_back("--remote-config");
        args.push_back(m.remoteConfig);
    }
    // The parent returns at once with the child's pid, or with -1 if the fork failed. Everything
    // below runs in the child alone and must end in execv or _exit, or a second copy of the
    // balance run would carry on.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The match's own line goes to its result file; its log stays in its data folder.
    const int out = open(m.resultFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_RDWR);
    // _exit skips the exit handlers and buffered output inherited from the parent. The non-zero
    // code makes the main loop count the match as failed.
    if (out < 0 || null < 0)
        _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    dup2(null, STDIN_FILENO);
    // Ctrl-C in a terminal reaches the children too. An ignored signal stays ignored across execv,
    // whereas the parent's handler would be reset to the default and end the match.
    signal(SIGINT, SIG_IGN); // the balance process stops its matches itself
    // execv wants writable char pointers ending in a null; they point into args, which must stay
    // unchanged until the call.
    std::vector<char*> argvv;
    for (auto& a : args)
        argvv.push_back(a.data());
    argvv.push_back(nullptr);
    execv(self.c_str(), argvv.data());
    // Reached only when execv fails, as a successful call does not return.
    _exit(127);
}

// A bar redrawn in place on a terminal; on a file or pipe a line at every tenth.
void progress(int done, int total, int failed) {
    static const bool terminal = isatty(STDERR_FILENO) != 0;
    if (!terminal) {
        // A line is due when the whole number of tenths changes: of 40 matches the 4th goes from 0
        // to 1 and prints, the 5th stays at 1 and does not. The last match prints regardless.
        if (total > 0 && done != total && (done * 10 / total) == ((done - 1) * 10 / total))
            return;
        std::fprintf(stderr, "%d/%d matches%s\n", done, total, failed ? " (some failed)" : "");
        return;
    }
    const int width = 30;
    // Rounded down: 10 of 40 matches fill 7 of the 30 places.
    const int filled = total > 0 ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d matches", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total);
    if (failed)
        std::fprintf(stderr, ", %d failed", failed);
    std::fflush(stderr);
}

} // namespace

int runBalance(int argc, char** argv) {
    Settings settings;
    std::string error;
    if (!parse(argc, argv, settings, error)) {
        if (error.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "orbit balance: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // hardware_concurrency may answer 0 when the number is unknown; one job is then the least.
    if (settings.jobs <= 0)
        settings.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Checked before any match starts, so a mistyped path ends the run at once and not once per
    // match.
    for (const std::string* file : {&settings.remoteConfig, &settings.against})
        if (!file->empty() && !fs::is_regular_file(*file)) {
            std::fprintf(stderr, "orbit balance: cannot read %s\n", file->c_str());
            return 2;
        }

    std::error_code ec;
    const fs::path out = settings.out;
    fs::create_directories(out, ec);
    const fs::path work = out / "matches";
    // Clears what an earlier run left in the work folder. These calls report through ec and do not
    // throw on file system errors; each overwrites it, so the test below also checks that the
    // folder is really there.
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec || !fs::is_directory(work)) {
        std::fprintf(stderr, "orbit balance: cannot write to %s\n", out.c_str());
        return 2;
    }
    char selfPath[4096];
    const ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (n <= 0) {
        std::fprintf(stderr, "orbit balance: cannot find the orbit program itself\n");
        return 2;
    }
    // readlink adds no terminating zero, so the length it returned sets the end of the path.
    const std::string self(selfPath, static_cast<size_t>(n));

    std::vector<Match> matches;
    // Adds one match for each level and seed. The defaults give 10 levels with 20 seeds, 200
    // matches, and a second configuration doubles that. The configuration name in the id keeps the
    // two sets apart in the work folder, as in base-3-7 and against-3-7.
    auto plan = [&](const std::string& config, const std::string& remote) {
        for (int level = settings.firstLevel; level <= settings.lastLevel; ++level)
            for (int seed = 1; seed <= settings.seeds; ++seed) {
                Match m{config, remote, level, seed, {}, {}};
                const std::string id = config + "-" + std::to_string(level) + "-" + std::to_string(seed);
                m.dataDir = work / id;
                m.resultFile = work / (id + ".json");
                matches.push_back(std::move(m));
            }
    };
    // An empty path stays empty, which is how launch knows to leave the option out.
    auto absolute = [](const std::string& f) { return f.empty() ? f : fs::absolute(f).string(); };
    plan("base", absolute(settings.remoteConfig));
    if (!settings.against.empty())
        plan("against", absolute(settings.against));

    // No SA_RESTART flag is set, so a signal makes a blocked waitpid return with EINTR and the
    // loop notices the interruption without waiting for a match to end.
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::map<pid_t, size_t> running;
    // Both lists have one place per planned match and are filled by index; a match that failed or
    // never ran keeps false in ok.
    std::vector<nlohmann::ordered_json> results(matches.size());
    std::vector<bool> ok(matches.size(), false);
    size_t next = 0;
    int done = 0, failed = 0;
    progress(0, static_cast<int>(matches.size()), 0);
    while (!interrupted && (next < matches.size() || !running.empty())) {
        // Fills the free places up to the job limit before waiting, so a finished match is
        // replaced on the next round.
        while (!interrupted && next < matches.size() && static_cast<int>(running.size()) < settings.jobs) {
            fs::create_directories(matches[next].dataDir, ec);
            const pid_t pid = launch(self, matches[next]);
            // A failed fork leaves no process to wait for, so it is counted here and gets no entry
            // in running.
            if (pid < 0) {
                ++failed;
                ++done;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal cut the wait short; the loop condition then looks at the interrupted flag.
            // Other errors, such as no child being left, end the loop.
            if (errno == EINTR)
                continue;
            break;
        }
        auto it = running.find(pid);
        if (it == running.end())
            continue;
        const size_t index = it->second;
        running.erase(it);
        ++done;
        std::ifstream in(matches[index].resultFile);
        std::string line;
        std::getline(in, line);
        // With exceptions off, broken or empty text gives a discarded value, which is not an
        // object and so counts as a failure below.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && parsed.is_object()) {
            nlohmann::ordered_json withConfig = nlohmann::ordered_json::object();
            // Put in first because ordered_json keeps the order of insertion: config leads the
            // line and the match's own keys follow in theirs.
            withConfig["config"] = matches[index].config;
            for (auto& [key, value] : parsed.items())
                withConfig[key] = value;
            results[index] = std::move(withConfig);
            ok[index] = true;
        } else {
            ++failed;
            std::fprintf(stderr,
                         "\norbit balance: the match of level %d, seed %d (%s) failed; its log is in %s\n",
                         matches[index].level, matches[index].seed, matches[index].config.c_str(),
                         matches[index].dataDir.c_str());
        }
        // A failed match keeps its data folder, since the message above points to the log in it.
        if (ok[index])
            fs::remove_all(matches[index].dataDir, ec);
        fs::remove(matches[index].resultFile, ec);
        progress(done, static_cast<int>(matches.size()), failed);
    }
    if (interrupted) {
        // All matches are told to stop before the first is waited for, so they shut down side by
        // side. The waits make sure none still runs while the report is written.
        for (auto& [pid, index] : running)
            kill(pid, SIGTERM);
        for (auto& [pid, index] : running)
            waitpid(pid, nullptr, 0);
        // Counts the successes in ok and not done, which includes failed matches.
        std::fprintf(stderr, "\norbit balance: interrupted; the report covers the %d matches done\n",
                     static_cast<int>(std::count(ok.begin(), ok.end(), true)));
    } else if (isatty(STDERR_FILENO)) {
        std::fputc('\n', stderr);
    }

    // The lines in plan order, whatever order the processes finished in.
    std::vector<nlohmann::ordered_json> lines;
    {
        std::ofstream jsonl(out / "results.jsonl", std::ios::trunc);
        // Matches without a result are skipped, so the file can hold fewer lines than were
        // planned; plannedMatches hands the full number to the report.
        for (size_t i = 0; i < matches.size(); ++i) {
            if (!ok[i])
                continue;
            jsonl << results[i].dump() << '\n';
            lines.push_back(results[i]);
        }
    }
    balance::ReportInput input;
    input.title = "Orbit balance report: levels " + std::to_string(settings.firstLevel) + "–" +
                  std::to_string(settings.lastLevel) + ", " + std::to_string(settings.seeds) + " seeds";
    input.baseName = settings.remoteConfig.empty() ? "built-in tuning"
                                                   : fs::path(settings.remoteConfig).filename().string();
    input.againstName = settings.against.empty() ? "" : fs::path(settings.against).filename().string();
    input.lines = lines;
    input.plannedMatches = static_cast<int>(matches.size());
    input.interrupted = interrupted != 0;
    {
        std::ofstream html(out / "report.html", std::ios::trunc);
        html << balance::renderHtml(input);
    }
    // After a failure or an interruption the work folder stays, with the data folders of the
    // matches that did not succeed.
    if (failed == 0 && !interrupted)
        fs::remove_all(work, ec);
    std::fprintf(stderr, "orbit balance: wrote %s and %s\n", (out / "report.html").c_str(),
                 (out / "results.jsonl").c_str());
    return failed == 0 && !interrupted ? 0 : 1;
}
