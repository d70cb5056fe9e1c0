#pragma once
// A surface-aligned path-following agent as a component: it walks its object
// over the level's navigation graph toward a destination at maxSpeed,
// keeping it on the surface. Every frame (Update) an enabled agent that may
// move computes one movement step and applies it (position always; rotation
// when updateRotation is set). Code that owns the movement itself (a worm
// burrowing, a bot's brain) can call movementUpdate and finalizeMovement by
// hand instead.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace engine {

class NavGraph;
class PathAgentCore;

struct GroundHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class PathAgent : public Component {
public:
    PathAgent();
    ~PathAgent() override;

    // World units per second.
    float maxSpeed() const;
    void setMaxSpeed(float speed);
    bool canMove() const;
    void setCanMove(bool can);
    // Degrees per second the agent turns its object toward its heading.
    float rotationSpeed() const;
    void setRotationSpeed(float degreesPerSecond);
    // Whether the frame update turns the object (the player turns itself).
    bool updateRotation = true;
    // Whether the frame update moves the object at all (false: only by hand).
    bool updatePosition = true;

    glm::vec3 destination() const;
    void setDestination(const glm::vec3& worldPoint);
    // Along the planned path, world units.
    float remainingDistance() const;
    bool reachedDestination() const;
    bool reachedEndOfPath() const;

    // Where the agent last found the ground under it; settable (a burrowing
    // worm comes out with the far side's hit).
    const GroundHit& lastGroundHit() const;
    void setLastGroundHit(const GroundHit& hit);

    // Layers the agent counts as ground, and its radius (world units).
    uint32_t groundMask = 1u;
    float radius = 0.5f;

    // Computes the next position and rotation for dt seconds without applying them.
    void movementUpdate(float dt, glm::vec3& nextPosition, glm::quat& nextRotation);
    // Applies a movement: moves the object there and makes it the agent's pose.
    void finalizeMovement(const glm::vec3& position, const glm::quat& rotation);
    // Puts the agent at a point (snapped to the surface) and forgets its path.
    void teleport(const glm::vec3& worldPoint);

    // The navigation graph agents walk on: the scene's level object sets it.
    static NavGraph* graph();
    static void setGraph(std::shared_ptr<NavGraph> g);

    void Awake() override;
    void Update() override;

    PathAgentCore& core() { return *core_; }

private:
    void syncCore();
    std::unique_ptr<PathAgentCore> core_;
    mutable GroundHit groundHit_;
};

} // namespace engine
