#pragma once
// The game's sounds: watches what the game already tells and shows, and
// names the sounds (SoundCues). It only reads the game, so a replay plays
// the same with or without it, and it writes nothing to the store.
//
//   "eat"            the player's food count rises during a match (pitch by the
//                    food's size; the menu's crawling worm eats silently)
//   "powerup"        a sword, mushroom or dig power-up taken during a match
//   "sword_cut"      the armed player kills or cuts a worm
//   "kill"           a medium haptic pulse (a worm killed by the player)
//   "death"          a failure pulse (the player's worm died, also before a second chance)
//   "second_chance"  the worm comes back (a second life booster, or a rewarded
//                    second chance once the advertisement has paid out)
//   "dig_in"/"dig_out" the player's worm goes under and comes up
//   "win"            the win screen comes up (after the success pulse)
//   "lose"           the lose screen comes up
//   "button"         any button press that runs its handlers
//   "tick"           each second of the countdown before the booster pause
//   "ad"             an advertisement card comes up
//   "music_menu"/"music_match" the loop for the menu and for play
//
// Every haptic pulse also drives the gamepad's rumble (Rumbler::current(),
// which only the windowed program sets).
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace engine {
class SdkStandIn;
} // namespace engine

class GameSounds : public engine::System {
public:
    // Installs the haptics device and the button observer; sdk may be null.
    explicit GameSounds(engine::SdkStandIn* sdk);
    ~GameSounds() override;

    void frameUpdate(float deltaTime, float unscaledDeltaTime) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
