#pragma once
// What a worm knows of a power-up acting on it: its kind. The power-ups
// (items/BasePowerUp) are held through this, so that the worms need not know
// the power-up classes.
#include "actors/PowerUpTypes.h"

class HeldPowerUp {
public:
    // Which of the three power-ups this is; `other` for any other class.
    virtual PowerUpKind kind() const = 0;

protected:
    HeldPowerUp() = default;
    ~HeldPowerUp() = default;
    HeldPowerUp(const HeldPowerUp&) = default;
    HeldPowerUp& operator=(const HeldPowerUp&) = default;
};
