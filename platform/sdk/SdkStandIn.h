#pragma once
// The stand-in for the publisher's SDK, for desktop and headless runs: no
// network, no advertisement networks, no analytics back end. It behaves like
// the real SDK as far as the game can tell, and its behaviour is set per run:
//
// - Start-up: isInitialized() turns true once initializationDelay() seconds
//   of REAL time (World::current().time().realtimeSinceStartup(); headless
//   runs advance it with the frames) have passed since start(). Default 0.5 s.
// - Game configuration: the default documents handed in by the program,
//   overlaid by the documents of a remote-configuration file (loadRemoteConfig):
//   a JSON object whose members are document names, each either a JSON object
//   (stored as its compact text) or a string holding the JSON text. The SDK
//   only stores texts; whether a text is a valid document is the game's
//   concern when it decodes it.
// - Advertisements: rewarded and interstitial availability and the outcome of
//   a rewarded advertisement (watched to the reward or not) are switches, the
//   same for every placement. The result is delivered inside the show call
//   when adDuration() is 0 (the default), otherwise after adDuration() seconds
//   of real time from pollPendingResults() (driven by PublisherSdkSystem).
//   Showing an advertisement that is not available delivers false at once.
// - Recording: every call of the PublisherSdk operations, and every delivered
//   advertisement result, is kept in memory (calls()) and appended as one
//   JSON line to analytics.jsonl in the data folder:
//       {"time":<real seconds>,"call":"<name>","args":{...}}
//   Queries record their answer among the args ("available", "initialized").
//
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/PublisherSdk.h"

namespace engine {

class SdkStandIn : public PublisherSdk {
public:
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";
    // Real seconds from start() to the initialised flag.
    static constexpr double kDefaultInitializationDelay = 0.5;

    struct Call {
        double time = 0; // real seconds since start-up
        std::string call;
        nlohmann::ordered_json args = nlohmann::ordered_json::object();
        std::string line; // the JSON line written for it, without the newline
    };

    // Records in memory only.
    SdkStandIn();
    // Also appends every call to dataDir/analytics.jsonl (the folder must
    // exist). A file that cannot be opened is logged; recording then stays in
    // memory.
    explicit SdkStandIn(const std::filesystem::path& dataDir);
    ~SdkStandIn() override;

    // ---- PublisherSdk ----
    void start(std::string_view appKey) override;
    bool isInitialized() override;
    void setGameConfigDefaults(std::map<std::string, std::string> documents) override;
    std::map<std::string, std::string> gameConfig() override;
    bool isInterstitialAvailable(std::string_view placement) override;
    void showInterstitial(std::string_view placement, AdResultHandler onResult = {}) override;
    bool isRewardedAvailable(std::string_view placement) override;
    void showRewarded(std::string_view placement, AdResultHandler onResult) override;
    void reportRewardedOfferShown(std::string_view placement) override;
    void trackLevelStarted(int levelNumber) override;
    void trackLevelCompleted(int levelNumber, int score) override;
    void trackLevelFailed(int levelNumber, int score) override;
    void trackEvent(std::string_view name, std::string_view parameter) override;
    void trackItem(std::string_view name) override;
    void showRatePopUp() override;
    void pollPendingResults() override;

    // ---- start-up ----
    bool started() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    // Real seconds; negative values count as 0.
    void setInitializationDelay(double realSeconds);
    double initializationDelay() const { return initializationDelay_; }

    // ---- remote configuration ----
    // Overlays the documents of the file. Returns false, with an error log
    // entry and nothing applied, when the file cannot be read, is not JSON,
    // nests too deep or is not a JSON object. A member that is neither an
    // object nor a string is logged and skipped; the others apply.
    bool loadRemoteConfig(const std::filesystem::path& file);
    // The remote documents applied so far, by name (a replay records them and
    // sets them again).
    const std::map<std::string, std::string>& remoteDocuments() const { return remote_; }
    void setRemoteDocuments(std::map<std::string, std::string> documents) { remote_ = std::move(documents); }

    // ---- advertisement switches (the control protocol's `ads` command) ----
    void setRewardedAvailable(bool available) { rewardedAvailable_ = available; }
    void setInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
    // Whether a shown rewarded advertisement is watched to the reward.
    void setRewardWatched(bool watched) { rewardWatched_ = watched; }
    // Real seconds an advertisement stays on screen before its result; 0
    // delivers inside the show call. Negative values count as 0.
    void setAdDuration(double realSeconds);
    bool rewardedAvailable() const { return rewardedAvailable_; }
    bool interstitialAvailable() const { return interstitialAvailable_; }
    bool rewardWatched() const { return rewardWatched_; }
    double adDuration() const { return adDuration_; }
    // Advertisements shown whose result is still to come.
    std::size_t pendingResultCount() const { return pending_.size(); }

    // ---- recording ----
    const std::vector<Call>& calls() const { return calls_; }
    // The calls recorded after the first `from` ones (for "what happened since").
    std::vector<Call> callsSince(std::size_t from) const;
    bool analyticsFileOpen() const { return analytics_.is_open(); }
    const std::filesystem::path& analyticsFilePath() const { return analyticsPath_; }

private:
    struct PendingResult {
        double due = 0;
        std::string placement;
        bool rewarded = false;
        bool result = false;
        AdResultHandler handler;
    };

    static double realNow();
    void record(std::string_view call, nlohmann::ordered_json args);
    void showAd(bool rewarded, std::string_view placement, AdResultHandler onResult);
    void deliver(PendingResult& result);

    bool started_ = false;
    double startTime_ = 0;
    std::string appKey_;
    double initializationDelay_ = kDefaultInitializationDelay;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> remote_;

    bool rewardedAvailable_ = true;
    bool interstitialAvailable_ = true;
    bool rewardWatched_ = true;
    double adDuration_ = 0;
    std::vector<PendingResult> pending_;

    std::vector<Call> calls_;
    std::filesystem::path analyticsPath_;
    std::ofstream analytics_;
    bool initializedAsked_ = false;
    bool lastInitializedAnswer_ = false;
};

} // namespace engine
