#pragma once
// The power-up classes the actors test by exact type (the sword for the speed
// rule, each kind for the pick-up statistics, the shroom for the end of the
// timed rage), so that the actors need not know the power-up classes. Each
// power-up class registers its type here when one is constructed, e.g.
//     PowerUpTypes::sword = &typeid(SwordPowerUp);
// A kind of which no object exists yet is unregistered and matches nothing,
// which is right: no actor can hold one.
#include <typeinfo>

class BasePowerUp;

struct PowerUpTypes {
    static inline const std::type_info* sword = nullptr;
    static inline const std::type_info* shroom = nullptr;
    static inline const std::type_info* dig = nullptr;

    // The power-up is of exactly that class (not a derived one); false for a
    // missing power-up or an unregistered kind.
    static bool isExactly(const BasePowerUp* powerUp, const std::type_info* type);
};
