#include "app/HeadlessDemo.h"

#include <cstdio>
#include <string>

#include "app/Replays.h"
#include "bots/Autopilot.h"
#include "config/SharedTypes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/ui/ButtonLookup.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A level that has not ended after this much play is counted as unfinished
// and the demo moves on.
constexpr double kMaxLevelSeconds = 600.0;
// Seconds the end screen stays before the demo moves to the next level.
constexpr double kEndScreenSeconds = 3.0;
constexpr double kMaxBootSeconds = 30.0;

bool autopilotWanted = false;

bool inLevel(eLevelStage stage) {
    return stage != eLevelStage::none;
}

eLevelStage currentStage() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->LevelStage() : eLevelStage::none;
}

} // namespace

void setAutopilotEnabled(bool on) {
    autopilotWanted = on;
    setAutopilot(on);
}

int runHeadlessDemo(engine::World& world, const Options& options, volatile std::sig_atomic_t& stop) {
    std::printf("Orbit headless demo: %d level%s%s\n", options.levels, options.levels == 1 ? "" : "s",
                autopilotWanted ? ", autopilot on" : "");
    std::fflush(stdout);
    bool ended = false, won = false;
    int endToken = LevelManager::onLevelEnd.add([&](int, bool isComplete) {
        ended = true;
        won = isComplete;
    });

    int played = 0, wins = 0, losses = 0, unfinished = 0;
    double totalSeconds = 0;
    auto stepOnce = [&] { world.step(kFrame); };

    // Boot: wait for the first level scene.
    double bootStart = world.time().time();
    while (!stop && !inLevel(currentStage()) && world.time().time() - bootStart < kMaxBootSeconds)
        stepOnce();
    if (!inLevel(currentStage())) {
        std::string why =
            GameManager::bootError.empty() ? "no level scene was loaded" : GameManager::bootError;
        std::printf("The game did not reach a level: %s\n", why.c_str());
        LevelManager::onLevelEnd.remove(endToken);
        return 1;
    }

    while (!stop && played < options.levels) {
        LevelManager* lm = LevelManager::Instance();
        if (!lm)
            break;
        std::string scene = world.activeScene().name();
        int number = GameManager::CurrentLevelForSDKAndPlayer();
        std::string goal = toString(lm->currentGoal);
        int amount = lm->currentGoalAmount;
        // A moment in the menu, then the start button (twice from the level
        // on which the booster offer comes first).
        for (int i = 0; i < 30 && !stop; ++i)
            stepOnce();
        for (int tries = 0; tries < 120 && !stop && currentStage() == eLevelStage::menu; ++tries) {
            engine::pressButton("StartGameButton");
            stepOnce();
        }
        if (currentStage() == eLevelStage::menu) {
            // A direct call is an input like a press: the replay repeats it.
            if (auto* recorder = activeRecorder())
                recorder->note("call", {{"fn", "StartLevel"}});
            lm->StartLevel();
        }
        ended = false;
        double start = world.time().time();
        while (!stop && !ended && world.time().time() - start < kMaxLevelSeconds) {
            // The tutorial windows, the timed booster offer and the second-chance
            // offer wait for a press: the demo closes them and plays on.
            if (world.time().frameCount() % 15 == 0) {
                for (const char* name : {"CloseFirstTutorialButton", "CloseSecondTutorialButton",
                                         "NoThanksOnTimeUIButton", "NoThanksSecondChanceButton"})
                    engine::pressButton(name);
            }
            stepOnce();
        }
        double seconds = world.time().time() - start;
        const char* result = !ended ? "unfinished" : won ? "win" : "loss";
        if (!ended)
            ++unfinished;
        else if (won)
            ++wins;
        else
            ++losses;
        totalSeconds += seconds;
        ++played;
        std::string goalText = goal == "killAll" ? goal : goal + " " + std::to_string(amount);
        std::printf("level %d  %-20s goal %-20s %-10s %6.1f s\n", number, scene.c_str(), goalText.c_str(),
                    result, seconds);
        std::fflush(stdout);
        if (played >= options.levels || stop)
            break;
        for (double t = 0; t < kEndScreenSeconds && !stop; t += kFrame)
            stepOnce();
        // On to the next level, as the next-level button does (the lose screen
        // has none: the demo moves on anyway).
        if (!engine::pressButton("NextLevelButton"))
            if (GameManager* gm = GameManager::InstanceOrNull()) {
                if (auto* recorder = activeRecorder())
                    recorder->note("call", {{"fn", "SetLevel"}, {"arg", 1}});
                gm->SetLevel(1);
            }
        // Wait for the next level's manager.
        double waitStart = world.time().time();
        stepOnce();
        while (!stop && currentStage() != eLevelStage::menu && world.time().time() - waitStart < 5.0)
            stepOnce();
    }
    std::printf("Summary: %d level%s played, %d won, %d lost, %d unfinished, %.1f s of play\n", played,
                played == 1 ? "" : "s", wins, losses, unfinished, totalSeconds);
    std::fflush(stdout);
    LevelManager::onLevelEnd.remove(endToken);
    return 0;
}
