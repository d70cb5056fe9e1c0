/*
 * Answers the game's SDK calls locally, from settings and a configuration file. The game-facing
 * calls pass through record, which keeps them in memory and, while the file is open, appends them
 * to it as JSON lines. An advertisement's outcome is settled when it is shown; it is then either
 * delivered at once or queued until pollPendingResults finds it due. Start-up delay, advertisement
 * length and record times all use the world's real-time clock, so without a world that clock
 * stands at 0.
 */
#include "platform/sdk/SdkStandIn.h"

#include <iterator>
#include <utility>

#include "platform/core/World.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"

namespace engine {

namespace {

using ojson = nlohmann::ordered_json;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

ojson placementArgs(std::string_view placement) {
    return ojson{{"placement", std::string(placement)}};
}

} // namespace

SdkStandIn::SdkStandIn() = default;

SdkStandIn::SdkStandIn(const std::filesystem::path& dataDir) : analyticsPath_(dataDir / kAnalyticsFileName) {
    // Append mode keeps the lines of earlier runs.
    analytics_.open(analyticsPath_, std::ios::out | std::ios::app | std::ios::binary);
    if (!analytics_.is_open())
        Log::error("SDK: cannot open " + inQuotes(analyticsPath_.string()) +
                   " for writing; SDK calls are recorded in memory only");
}

SdkStandIn::~SdkStandIn() = default;

double SdkStandIn::realNow() {
    World* world = World::currentOrNull();
    return world ? world->time().realtimeSinceStartup() : 0.0;
}

// The stored line is the same text that goes to the file, without the newline. Memory gets the
// call even when the file fails.
void SdkStandIn::record(std::string_view call, ojson args) {
    Call entry;
    entry.time = realNow();
    entry.call = std::string(call);
    entry.args = std::move(args);
    ojson line = ojson::object();
    line["time"] = entry.time;
    line["call"] = entry.call;
    line["args"] = entry.args;
    // Texts that are not UTF-8 are written with U+FFFD, so every line parses.
    entry.line = line.dump(-1, ' ', false, ojson::error_handler_t::replace);
    if (analytics_.is_open()) {
        analytics_ << entry.line << '\n';
        // Flushing after each line hands it to the system at once, so a later crash of the program
        // does not lose it, and lets the check below notice a failed write.
        analytics_.flush();
        if (!analytics_) {
            Log::error("SDK: writing " + inQuotes(analyticsPath_.string()) +
                       " failed; SDK calls are recorded in memory only from now on");
            // Closing makes is_open() false, so later calls skip the file and the error is logged
            // once.
            analytics_.close();
        }
    }
    calls_.push_back(std::move(entry));
}

std::vector<SdkStandIn::Call> SdkStandIn::callsSince(std::size_t from) const {
    // A caller can remember how many calls it has seen and ask for the rest: with 5 calls, from =
    // 3 returns the last two and from = 5 returns none. The check also keeps the iterator
    // arithmetic below within range.
    if (from >= calls_.size())
        return {};
    return std::vector<Call>(calls_.begin() + static_cast<std::ptrdiff_t>(from), calls_.end());
}

// ---------------------------------------------------------------- start-up

void SdkStandIn::start(std::string_view appKey) {
    // Recorded before the check, so a repeated start shows up in the record too, although it
    // changes neither the key nor the start time.
    record("start", ojson{{"appKey", std::string(appKey)}});
    if (started_) {
        Log::warning("SDK: start called again; the SDK is already started");
        return;
    }
    // An empty key only causes a warning; the SDK still starts.
    if (appKey.empty())
        Log::warning("SDK: started without an app key");
    started_ = true;
    appKey_ = std::string(appKey);
    startTime_ = realNow();
}

bool SdkStandIn::isInitialized() {
    // A small tolerance, so that a delay of 0.5 s is reached after exactly 30
    // frames of 1/60 s despite rounding of the summed frame times.
    const bool initialized = started_ && realNow() - startTime_ >= initializationDelay_ - 1e-6;
    // The game polls this every frame while it waits; the record keeps the
    // first answer and every change, not each poll.
    if (!initializedAsked_ || initialized != lastInitializedAnswer_)
        record("isInitialized", ojson{{"initialized", initialized}});
    initializedAsked_ = true;
    lastInitializedAnswer_ = initialized;
    return initialized;
}

void SdkStandIn::setInitializationDelay(double realSeconds) {
    // Negative values become 0, and so does NaN, because its comparison is false.
    initializationDelay_ = realSeconds > 0 ? realSeconds : 0;
}

// ---------------------------------------------------------------- configuration

void SdkStandIn::setGameConfigDefaults(std::map<std::string, std::string> documents) {
    // Only the names go into the record, not the texts. They are collected before documents is
    // moved from.
    ojson names = ojson::array();
    for (const auto& [name, text] : documents)
        names.push_back(name);
    record("setGameConfigDefaults", ojson{{"documents", std::move(names)}});
    defaults_ = std::move(documents);
}

std::map<std::string, std::string> SdkStandIn::gameConfig() {
    record("gameConfig", ojson::object());
    // Remote texts win by name: defaults A and B with remote B and C give the default A and the
    // remote B and C. Neither source is changed.
    std::map<std::string, std::string> merged = defaults_;
    for (const auto& [name, text] : remote_)
        merged[name] = text;
    return merged;
}

// Every check on the file as a whole comes before the first change to remote_, so a refused file
// changes nothing. A further successful load adds to the earlier one and replaces documents of the
// same name.
bool SdkStandIn::loadRemoteConfig(const std::filesystem::path& file) {
    const std::string where = inQuotes(file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        Log::error("SDK: cannot read the remote configuration " + where + "; the default documents stay");
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::error("SDK: cannot read the remote configuration " + where + "; the default documents stay");
        return false;
    }

    // The parser itself does not recurse; deeper values are dropped while
    // parsing so that nothing later has to walk them.
    bool tooDeep = false;
    // The outermost value starts at depth 0, so exactly kMaxJsonDepth levels are let through. If
    // the limit were 2, {"a": {"b": []}} would lose the array, which starts at depth 2.
    const ojson::parser_callback_t limitDepth = [&tooDeep](int depth, ojson::parse_event_t event, ojson&) {
        if ((event == ojson::parse_event_t::object_start || event == ojson::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    const ojson document = ojson::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        Log::error("SDK: the remote configuration " + where +
                   " is not valid JSON; the default documents stay");
        return false;
    }
    // Dropping a value leaves the rest a valid document, so only this flag tells that something
    // was cut out.
    if (tooDeep) {
        Log::error("SDK: the remote configuration " + where + " nests deeper than " +
                   std::to_string(kMaxJsonDepth) + " levels; the default documents stay");
        return false;
    }
    if (!document.is_object()) {
        Log::error("SDK: the remote configuration " + where + " is a JSON " + document.type_name() +
                   ", not an object of documents; the default documents stay");
        return false;
    }

    std::string applied;
    // An object is turned back into compact text, so {"levels": {"n": 3}} stores {"n":3} under
    // "levels". A string is taken as the finished text without being parsed here. Any other type
    // skips that member alone.
    for (const auto& [name, value] : document.items()) {
        std::string documentText;
        if (value.is_object())
            documentText = value.dump(-1, ' ', false, ojson::error_handler_t::replace);
        else if (value.is_string())
            documentText = value.get<std::string>();
        else {
            Log::warning("SDK: remote configuration " + where + ": the member " + inQuotes(name) +
                         " is a JSON " + value.type_name() +
                         ", neither a document object nor a JSON text; skipped");
            continue;
        }
        // Before the defaults are set there is nothing to compare with, so no name is warned
        // about.
        if (!defaults_.empty() && !defaults_.contains(name))
            Log::warning("SDK: remote configuration " + where + ": " + inQuotes(name) +
                         " is not one of the game's documents; kept, but nothing reads it");
        remote_[name] = std::move(documentText);
        applied += applied.empty() ? name : ", " + name;
    }
    Log::info("SDK: remote configuration " + where + " applied" + (applied.empty() ? "" : ": " + applied));
    return true;
}

// ---------------------------------------------------------------- advertisements

bool SdkStandIn::isInterstitialAvailable(std::string_view placement) {
    ojson args = placementArgs(placement);
    // The answer is recorded along with the question, so the record shows what the game was told.
    args["available"] = interstitialAvailable_;
    record("isInterstitialAvailable", std::move(args));
    return interstitialAvailable_;
}

void SdkStandIn::showInterstitial(std::string_view placement, AdResultHandler onResult) {
    record("showInterstitial", placementArgs(placement));
    showAd(false, placement, std::move(onResult));
}

bool SdkStandIn::isRewardedAvailable(std::string_view placement) {
    ojson args = placementArgs(placement);
    args["available"] = rewardedAvailable_;
    record("isRewardedAvailable", std::move(args));
    return rewardedAvailable_;
}

void SdkStandIn::showRewarded(std::string_view placement, AdResultHandler onResult) {
    record("showRewarded", placementArgs(placement));
    showAd(true, placement, std::move(onResult));
}

void SdkStandIn::reportRewardedOfferShown(std::string_view placement) {
    // The recorded name differs from the method's, which matters when searching the record.
    record("rewardedOfferShown", placementArgs(placement));
}

void SdkStandIn::setAdDuration(double realSeconds) {
    // A length of 0 makes showAd deliver the result inside the show call.
    adDuration_ = realSeconds > 0 ? realSeconds : 0;
}

void SdkStandIn::showAd(bool rewarded, std::string_view placement, AdResultHandler onResult) {
    const bool available = rewarded ? rewardedAvailable_ : interstitialAvailable_;
    PendingResult result;
    result.placement = std::string(placement);
    result.rewarded = rewarded;
    // An interstitial succeeds when it is available; a rewarded one must also be set as watched.
    // The value is fixed here, so changing the settings while an advertisement runs does not
    // affect it.
    result.result = available && (!rewarded || rewardWatched_);
    result.handler = std::move(onResult);
    // An unavailable advertisement takes no time: its handler gets false at once, whatever the
    // duration.
    if (!available || adDuration_ <= 0) {
        deliver(result);
        return;
    }
    // Shown at 10 s with a duration of 2 s, the result is due at 12 s.
    result.due = realNow() + adDuration_;
    pending_.push_back(std::move(result));
}

void SdkStandIn::pollPendingResults() {
    if (pending_.empty())
        return;
    const double now = realNow();
    // Take the due results out first: a handler may show the next
    // advertisement, which joins the list for a later frame.
    std::vector<PendingResult> due;
    std::vector<PendingResult> waiting;
    // The small tolerance absorbs rounding in summed frame times, as in isInitialized. Both lists
    // keep the order in which the advertisements were shown.
    for (PendingResult& p : pending_)
        (p.due <= now + 1e-6 ? due : waiting).push_back(std::move(p));
    pending_ = std::move(waiting);
    // The handlers run on a local list, so one that shows another advertisement can grow pending_
    // without disturbing this loop.
    for (PendingResult& p : due)
        deliver(p);
}

void SdkStandIn::deliver(PendingResult& result) {
    ojson args = placementArgs(result.placement);
    args[result.rewarded ? "watched" : "shown"] = result.result;
    // The result is recorded before the handler runs, so calls the handler makes come after it in
    // the record. The handler may be empty.
    record(result.rewarded ? "rewardedResult" : "interstitialResult", std::move(args));
    if (result.handler)
        result.handler(result.result);
}

// ---------------------------------------------------------------- analytics

void SdkStandIn::trackLevelStarted(int levelNumber) {
    // The tracking calls have no effect beyond their entry in the record.
    record("trackLevelStarted", ojson{{"level", levelNumber}});
}

void SdkStandIn::trackLevelCompleted(int levelNumber, int score) {
    record("trackLevelCompleted", ojson{{"level", levelNumber}, {"score", score}});
}

void SdkStandIn::trackLevelFailed(int levelNumber, int score) {
    record("trackLevelFailed", ojson{{"level", levelNumber}, {"score", score}});
}

void SdkStandIn::trackEvent(std::string_view name, std::string_view parameter) {
    record("trackEvent", ojson{{"name", std::string(name)}, {"parameter", std::string(parameter)}});
}

void SdkStandIn::trackItem(std::string_view name) {
    record("trackItem", ojson{{"name", std::string(name)}});
}

void SdkStandIn::showRatePopUp() {
    // An empty object, not null, keeps "args" an object here as in the other calls.
    record("showRatePopUp", ojson::object());
}

} // namespace engine
