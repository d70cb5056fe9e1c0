#pragma once
// The mouth every worm eats with, the player's and a bot's alike. A food
// point counts only when it lies at least kDepth (0.3 units) ahead along the
// worm's heading, so food touched from behind or the side stays. It is worth
// 1, 2 or 3 by its size (one, 1.5 and 2 times the unit scale; any other size
// 1), and it flies to the mouth point, kDepth ahead of the worm's position,
// crediting its worth (score and as many tail parts) when it arrives. A
// power-up flies to the same point and acts when it arrives.
//
// What the worms add around it is their own: the player's haptic tap and
// its tracker's counts. The flights are the pooled items' own (items/ sits
// above the worms); the mouth reaches them through ActorLinks.
#include <glm/glm.hpp>

class BaseActor;
class HeldPowerUp;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

struct WormMouth {
    static constexpr float kDepth = 0.3f;

    // The worth of a food point of this local scale.
    static int ScoreForScale(const glm::vec3& scale);
    // The point lies at least kDepth ahead along the worm's forward vector.
    static bool IsAhead(const engine::Transform& worm, const engine::Transform& point);
    // Where eaten things fly to.
    static glm::vec3 MouthPoint(const engine::Transform& worm);
    // Sends the food point flying to the mouth with its worth.
    static void Swallow(BaseActor& worm, engine::GameObject& point, int score);
    // Sends the power-up flying to the mouth; answers the object's power-up,
    // or nullptr if it holds none.
    static HeldPowerUp* Take(BaseActor& worm, engine::GameObject& object);
};
