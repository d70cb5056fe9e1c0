#pragma once
// The burrow of a worm that took a dig power-up, the same for the player and
// the bots. The worm sinks along its down vector and comes out where a ray,
// cast back toward it from 100 units below, first meets the level surface
// (0.3 units above it along the surface normal), turning on the way toward
// a final rotation that stands it on the far side's normal. It moves at
// digSpeed units a second, so a dig lasts way / digSpeed seconds, or one
// second when the way is shorter than digSpeed. At three quarters of the way
// the dig-out effect appears 0.1 units below the exit point (larger by the
// shroom boost while the worm rages). At the end the path agent carries on
// from the far side (it moves again unless the level is paused: resuming
// re-enables every agent) and the worm is no longer digging; the effect
// stays a while longer, then goes back under the worm, hidden.
//
// When the ray finds no far side (the level object is closed, so in play it
// always does) the dig ends at once where it began.
//
// The caller has stopped its agent and set IsDigging already. The routine
// reads and writes the worm's own dig fields through DigGear, so they must
// outlive it (they are the worm's members; the routine is the worm's).
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

class BaseActor;

namespace engine {
class GameObject;
class PathAgent;
} // namespace engine

// The worm's dig fields.
struct DigGear {
    engine::PathAgent* ai = nullptr;
    // World units per second.
    float digSpeed = 0.f;
    const engine::Template* digOutFx = nullptr;
    engine::Ref<engine::GameObject>* spawnedFxGO = nullptr;
    bool* fxSpawned = nullptr;
};

// Where the player's dig and a bot's differ.
struct DigRules {
    // The layers the far-side ray sees (the level surface).
    uint32_t mask = 1u;
    // The forward the worm comes out with (its up becomes the far side's
    // -normal): the player's last look direction reversed, a bot's forward
    // reversed.
    glm::vec3 exitLook{0.f, 0.f, 1.f};
    // The player's dig begins to move in the frame after the set-up; a
    // bot's moves in the same frame.
    bool waitFrameFirst = false;
    // A bot's agent takes the far side as its ground from the set-up on and
    // keeps it every frame, so that it aligns to the far-side normal; the
    // player's takes it only at the finish.
    bool holdFarGround = false;
    // Each frame the worm first points its forward along the way down: the
    // player looks along it with the world up; a bot turns its forward onto
    // it by the shortest turn (keeping its roll).
    bool turnForwardShortest = false;
    // At the finish a bot's agent settles where its own movement step puts
    // it (and is sent to the bot's forward vector taken as a point); the
    // player's settles where the worm came out.
    bool settleWhereAgentSteps = false;
    // Seconds the dig-out effect stays after the worm is out.
    double fxSeconds = 1.0;
};

engine::Routine DigRoutine(BaseActor& worm, DigGear gear, DigRules rules);
