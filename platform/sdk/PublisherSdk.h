#pragma once
// The publisher's SDK as the game sees it: start-up with an app key, the
// initialised flag, the game-config record (document name -> JSON text),
// interstitial and rewarded advertisements by placement name, level and event
// tracking, items and the rate-the-app pop-up.
//
// The SDK knows nothing of the game: the game hands in the default texts of
// its documents and reads the texts back; what the texts mean is the game's.
//
// Advertisement result handlers are always called on the main thread, either
// inside the show call or later from PublisherSdk::pollPendingResults, which
// the PublisherSdkSystem calls once per frame (see PublisherSdkSystem.h).
// A handler receives true when a rewarded advertisement was watched to the
// reward (for an interstitial: when it was shown), false otherwise.
//
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using AdResultHandler = std::function<void(bool)>;

class PublisherSdk {
public:
    PublisherSdk() = default;
    virtual ~PublisherSdk();
    PublisherSdk(const PublisherSdk&) = delete;
    PublisherSdk& operator=(const PublisherSdk&) = delete;

    // The SDK of this program (set by the program or a test); nullptr when
    // none is set. An SDK that is destroyed while current clears it.
    static PublisherSdk* current();
    static void setCurrent(PublisherSdk* sdk);

    // ---- start-up ----
    // Starts the SDK with the publisher-assigned app key; once.
    virtual void start(std::string_view appKey) = 0;
    // True once the SDK has finished its start-up (the game polls it).
    virtual bool isInitialized() = 0;

    // ---- game configuration ----
    // The texts a document keeps when the remote side does not supply it.
    virtual void setGameConfigDefaults(std::map<std::string, std::string> documents) = 0;
    // The current record: every default document, overlaid by the remote ones.
    virtual std::map<std::string, std::string> gameConfig() = 0;

    // ---- advertisements ----
    virtual bool isInterstitialAvailable(std::string_view placement) = 0;
    // onResult may be empty.
    virtual void showInterstitial(std::string_view placement, AdResultHandler onResult = {}) = 0;
    virtual bool isRewardedAvailable(std::string_view placement) = 0;
    // onResult may be empty.
    virtual void showRewarded(std::string_view placement, AdResultHandler onResult) = 0;
    // A screen offering a rewarded advertisement for the placement is up.
    virtual void reportRewardedOfferShown(std::string_view placement) = 0;

    // ---- analytics ----
    virtual void trackLevelStarted(int levelNumber) = 0;
    virtual void trackLevelCompleted(int levelNumber, int score) = 0;
    virtual void trackLevelFailed(int levelNumber, int score) = 0;
    virtual void trackEvent(std::string_view name, std::string_view parameter) = 0;
    virtual void trackItem(std::string_view name) = 0;
    virtual void showRatePopUp() = 0;

    // ---- main loop ----
    // Delivers the advertisement results that are due. Called once per frame.
    virtual void pollPendingResults() {}
};

} // namespace engine
