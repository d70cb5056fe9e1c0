#pragma once
// A game session (GameFixture) with the screens' class-wide state reset too,
// and the lookups the screen tests share.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/DefaultDocuments.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Store.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/CanvasGroup.h"
#include "support/GameFixture.h"
#include "ui/CanvasController.h"
#include "ui/PressGuard.h"
#include "ui/ScreensReset.h"

namespace orbit_test {

class ScreensFixture : public GameFixture {
protected:
    void SetUp() override {
        ResetScreensForNewRun();
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        ResetScreensForNewRun();
    }

    // ---- before boot ----
    // The built-in general settings with some keys changed.
    void setGeneralSettings(const nlohmann::json& changes) {
        nlohmann::json doc = nlohmann::json::parse(BuiltInDocuments().generalSettings);
        for (const auto& [key, value] : changes.items())
            doc[key] = value;
        setRemoteDocument("generalSettings", doc.dump());
    }
    // The built-in level table with the goal of one level number changed.
    void setLevelGoal(int number, eLevelGoal goal, int amount) {
        nlohmann::json doc = nlohmann::json::parse(BuiltInDocuments().settingsByNumber);
        for (auto& row : doc["settingsList"])
            if (row["number"] == number) {
                row["goal"] = static_cast<int>(goal);
                row["goalAmount"] = amount;
            }
        setRemoteDocument("settingsByNumber", doc.dump());
    }
    // Level starts may show advertisements: the rate pop-up was shown in an
    // earlier run (advertisements still wait for the first move to the next level).
    void ratePopUpShownBefore() {
        engine::Store::shared().setInt(GameManager::kRatePopUpKey, 1);
        engine::Store::shared().flush();
    }

    // ---- screens ----
    CanvasController& screens() { return *CanvasController::Instance.get(); }
    std::vector<std::string> shownScreens() { return screens().shownScreenNames(); }
    bool shown(const std::string& screen) {
        for (const std::string& s : shownScreens())
            if (s == screen)
                return true;
        return false;
    }
    // Presses that button as a player would: when its screen has only just
    // come up (its first 0.3 s of real time ignore presses) the player's tap
    // lands once the screen takes presses.
    bool press(const std::string& name) {
        for (int frame = 0;; ++frame) {
            if (engine::pressButton(name))
                return true;
            if (frame * kFrame > PressGuard::kGuardSeconds + kFrame || !screenJustShown())
                return false;
            runFrames(1);
        }
    }
    // Some screen is in its first moments and ignores presses.
    bool screenJustShown() {
        for (PressGuard* guard : world().findObjectsOfType<PressGuard>())
            if (guard->group && !guard->group->interactable)
                return true;
        return false;
    }
    eLevelStage stage() { return levelManager() ? levelManager()->LevelStage() : eLevelStage::none; }

    // ---- the SDK's call record ----
    size_t mark() const { return const_cast<ScreensFixture*>(this)->sdk().calls().size(); }
    // Calls of that name since the mark whose args hold `value` under `key` (any args when key is empty).
    int calls(const std::string& call, const std::string& key = "", const std::string& value = "",
              size_t since = 0) {
        int n = 0;
        for (const engine::SdkStandIn::Call& c : sdk().callsSince(since)) {
            if (c.call != call)
                continue;
            if (!key.empty() && !(c.args.contains(key) && c.args[key].is_string() && c.args[key] == value))
                continue;
            ++n;
        }
        return n;
    }
    int placementCalls(const std::string& call, const std::string& placement, size_t since = 0) {
        return calls(call, "placement", placement, since);
    }
    bool logged(engine::LogLevel level, const std::string& message) {
        for (const std::string& m : messages(level))
            if (m == message)
                return true;
        return false;
    }
};

} // namespace orbit_test
