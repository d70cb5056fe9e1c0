#pragma once
// What the player did, as counted by the PlayerTracker: WormKilled = 0,
// FoodCollected = 1, SwordCollected = 2, MushroomsCollected = 3,
// DigCollected = 4. The enumeration lives with the game's shared types.
#include "config/SharedTypes.h"
