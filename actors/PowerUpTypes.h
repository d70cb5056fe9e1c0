#pragma once
// The kinds of power-up lying on the level surface. Each power-up class
// answers its own kind (BasePowerUp::kind), so that the worms and the bots
// tell a sword from a shroom (the sword for the speed rule, each kind for the
// pick-up statistics, the shroom for the end of the timed rage) without
// knowing the power-up classes. A class derived from one of the three is a
// power-up of its own: its kind is `other`, which no rule asks for.
enum class PowerUpKind : int { sword, shroom, dig, other };
