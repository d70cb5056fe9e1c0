#include "app/GameSounds.h"

#include <algorithm>
#include <map>
#include <vector>

#include "actors/Player.h"
#include "bots/BotsDebug.h"
#include "config/SharedTypes.h"
#include "flow/LevelManager.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundCues.h"
#include "platform/audio/SoundSettings.h"
#include "platform/core/GameObject.h"
#include "platform/input/GamepadRumble.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "stats/PlayerTracker.h"
#include "ui/CanvasController.h"

namespace {

void cue(const char* name, float pitch = 1.f) {
    engine::SoundCues::shared().play(name, pitch);
}

// Food worth 1, 2 and 3 points lies at scales 1, 1.5 and 2.
float eatPitch(int points) {
    const float size = 1.f + 0.5f * static_cast<float>(std::clamp(points, 1, 3) - 1);
    return 1.2f * engine::SoundBank::pitchForSize(size);
}

void cueForPulse(engine::HapticPulse pulse) {
    switch (pulse) {
    case engine::HapticPulse::Medium:
        cue("kill");
        break;
    case engine::HapticPulse::Failure:
        cue("death");
        break;
    // Eating: its sound comes with the food's size. A win: its tune comes
    // with the win screen, a second after the last kill's sound.
    case engine::HapticPulse::Light:
    case engine::HapticPulse::Success:
        break;
    }
}

} // namespace

struct GameSounds::State {
    explicit State(engine::SdkStandIn* standIn)
        : sdk(standIn),
          haptics(
              nullptr, [] { return engine::SoundSettings::read(engine::Store::shared()).rumbleOn; },
              cueForPulse) {}

    engine::SdkStandIn* sdk;
    engine::RumbleHaptics haptics;
    int clickObserver = 0;

    // What was seen at the previous frame.
    const Player* player = nullptr;
    int food = 0, powerUps = 0, kills = 0;
    bool digging = false, resurrected = false, revivalPending = false, winShown = false, loseShown = false;
    std::string timerText;
    size_t sdkCalls = 0;
    std::map<std::string, int> botTails;
};

GameSounds::GameSounds(engine::SdkStandIn* sdk) : state_(std::make_unique<State>(sdk)) {
    engine::Haptics::setCurrent(&state_->haptics);
    state_->clickObserver = engine::Button::addClickObserver([](engine::Button&) { cue("button"); });
    if (sdk)
        state_->sdkCalls = sdk->calls().size();
}

GameSounds::~GameSounds() {
    engine::Button::removeClickObserver(state_->clickObserver);
    if (&engine::Haptics::current() == &state_->haptics)
        engine::Haptics::setCurrent(nullptr);
}

void GameSounds::frameUpdate(float, float) {
    State& s = *state_;
    LevelManager* level = LevelManager::Instance();
    if (level) {
        const eLevelStage stage = level->LevelStage();
        if (stage == eLevelStage::menu)
            engine::SoundCues::shared().playMusic("music_menu");
        else if (stage != eLevelStage::none)
            engine::SoundCues::shared().playMusic("music_match");
    }

    // An advertisement card: a show call in the stand-in's record.
    if (s.sdk) {
        const auto& calls = s.sdk->calls();
        for (size_t i = s.sdkCalls; i < calls.size(); ++i)
            if (calls[i].call == "showInterstitial" || calls[i].call == "showRewarded")
                cue("ad");
        s.sdkCalls = calls.size();
    }

    // The player's worm: counts, dig and second chance. A new worm (a new
    // scene) or counts set back at a match start only take a new baseline.
    Player* p = Player::Instance.get();
    PlayerTracker* tracker = p ? p->tracker : nullptr;
    if (p != s.player || !tracker) {
        s.player = p;
        s.food = tracker ? tracker->LevelStats().CollectedFood() : 0;
        s.powerUps = 0;
        s.kills = 0;
        if (tracker) {
            IPlayerStats& stats = tracker->LevelStats();
            s.powerUps = stats.CollectedSword() + stats.CollectedMushrooms() + stats.CollectedDig();
            s.kills = stats.WormsKilled();
        }
        s.digging = p && p->IsDigging();
        s.resurrected = p && p->alreadyResurrected;
        s.revivalPending = false;
    } else {
        IPlayerStats& stats = tracker->LevelStats();
        const int food = stats.CollectedFood();
        const int powerUps = stats.CollectedSword() + stats.CollectedMushrooms() + stats.CollectedDig();
        const int kills = stats.WormsKilled();
        // The menu's worm crawls and eats too: only a match's pick-ups sound.
        const bool playing = level && level->LevelStage() == eLevelStage::game;
        if (playing && food > s.food)
            cue("eat", eatPitch(food - s.food));
        if (playing && powerUps > s.powerUps)
            cue("powerup");
        bool cut = kills > s.kills && p->inRageMode;
        s.food = food;
        s.powerUps = powerUps;
        s.kills = kills;

        // A living bot's tail that got shorter by more than its last part
        // (which plume mode takes) while the player is armed.
        std::map<std::string, int> tails;
        if (p->inRageMode || p->inShovelMode)
            for (const BotDebugState& bot : BotsDebug::BotsState()) {
                if (!bot.alive)
                    continue;
                tails[bot.name] = bot.tail;
                auto before = s.botTails.find(bot.name);
                if (before != s.botTails.end() && bot.tail < before->second - 1)
                    cut = true;
            }
        s.botTails = std::move(tails);
        if (cut)
            cue("sword_cut");

        const bool digging = p->IsDigging();
        if (digging != s.digging)
            cue(digging ? "dig_in" : "dig_out");
        s.digging = digging;
        // A second life booster brings the worm back at once; a rewarded
        // second chance shows its offer first, and the worm comes back when
        // the offer closes with the worm alive and the match going on.
        CanvasController* screens = CanvasController::Instance.get();
        const bool offerShown =
            screens && screens->secondChanceUI && screens->secondChanceUI->activeInHierarchy();
        if (p->alreadyResurrected && !s.resurrected) {
            if (offerShown)
                s.revivalPending = true;
            else
                cue("second_chance");
        }
        const bool matchOn = level && level->LevelStage() != eLevelStage::levelEnd;
        if (s.revivalPending && !offerShown) {
            if (!p->IsDead() && matchOn)
                cue("second_chance");
            s.revivalPending = false;
        }
        s.resurrected = p->alreadyResurrected;
    }

    // The win and lose screens and the countdown before the booster pause.
    CanvasController* canvas = CanvasController::Instance.get();
    const bool winShown = canvas && canvas->winScreenUI && canvas->winScreenUI->activeInHierarchy();
    if (winShown && !s.winShown)
        cue("win");
    s.winShown = winShown;
    const bool loseShown = canvas && canvas->loseScreenUI && canvas->loseScreenUI->activeInHierarchy();
    if (loseShown && !s.loseShown)
        cue("lose");
    s.loseShown = loseShown;
    const bool timerShown =
        canvas && canvas->TimeUI && canvas->TimeUI->activeInHierarchy() && canvas->timerText;
    const std::string timer = timerShown ? canvas->timerText->text : std::string();
    if (!timer.empty() && timer != s.timerText)
        cue("tick");
    s.timerText = timer;
}
