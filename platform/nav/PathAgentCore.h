#pragma once
// A path-following agent that walks over the surface of a NavGraph.
//
// The agent keeps its own pose (position and rotation). Each frame its owner
// calls movementUpdate(dt, nextPosition, nextRotation), which works out
// where the agent would be after dt without applying it, and then
// finalizeMovement(position, rotation) with the pose to take (usually the
// one just computed). A pose given to finalizeMovement that differs from
// the computed one (a teleport, a burrow to the far side) is taken as it is
// and the agent re-plans from there.
//
// Movement: the agent plans a path over the surface to the surface point
// nearest to its destination and walks it at maxSpeed, staying on the
// surface. Its up vector follows the smooth surface normal under it and it
// turns toward its heading by at most rotationSpeed degrees per second.
// Forward is the local +Z axis, up +Y.
//
// Re-planning happens in movementUpdate when the destination has moved, the
// pose was changed from outside, or the graph was rescanned; a short path
// (a destination a few units ahead) costs a few microseconds.
//
// With canMove false the agent stays where it is (it still plans, so
// remainingDistance and the reached flags follow the destination). With
// enabled false movementUpdate does nothing at all.
#include "platform/nav/NavGraph.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace engine {

class PathAgentCore {
public:
    explicit PathAgentCore(const NavGraph* graph = nullptr) : graph_(graph) {}

    void setGraph(const NavGraph* graph);
    const NavGraph* graph() const { return graph_; }

    float maxSpeed() const { return maxSpeed_; } // units per second
    void setMaxSpeed(float speed) { maxSpeed_ = speed; }
    float rotationSpeed() const { return rotationSpeed_; } // degrees per second
    void setRotationSpeed(float degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }
    bool canMove() const { return canMove_; }
    void setCanMove(bool canMove) { canMove_ = canMove; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // When false the agent leaves its rotation to its owner: nextRotation is
    // the current rotation.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool update) { updateRotation_ = update; }

    // Where to go. Setting a point farther than a ten-thousandth of a unit
    // from the current destination makes the agent re-plan at its next step
    // and clears the reached flags at once.
    void setDestination(const glm::vec3& destination);
    const glm::vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination and the path: the agent stops.
    void clearDestination();

    // How close (along the path) to the end counts as arrived.
    float endReachedDistance() const { return endReachedDistance_; }
    void setEndReachedDistance(float distance) { endReachedDistance_ = distance; }

    // Distance left along the path; before the first plan after a new
    // destination, the straight-line distance to it; infinity without a
    // destination or when no path was found.
    float remainingDistance() const { return remainingDistance_; }
    // The agent stands at the end of its path (within endReachedDistance).
    bool reachedEndOfPath() const { return reachedEndOfPath_; }
    // The agent stands at the surface point nearest to its destination.
    bool reachedDestination() const { return reachedDestination_; }
    bool hasPath() const { return hasPath_; }
    const std::vector<glm::vec3>& path() const { return path_; }

    // The surface point under the agent and its normal, from the last
    // movement step; settable (a burrow sets the far-side hit).
    const NavHit& lastGroundHit() const { return ground_; }
    void setLastGroundHit(const glm::vec3& point, const glm::vec3& normal);
    void setLastGroundHit(const NavHit& hit) { ground_ = hit; }

    // Stored for the owner: the layers a ground ray tests, and the agent's
    // radius.
    uint32_t groundMask() const { return groundMask_; }
    void setGroundMask(uint32_t mask) { groundMask_ = mask; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

    const glm::vec3& position() const { return position_; }
    const glm::quat& rotation() const { return rotation_; }
    // Places the agent (its path is re-planned from there).
    void teleport(const glm::vec3& position, const glm::quat& rotation);

    // Computes the pose after dt seconds without applying it.
    void movementUpdate(float dt, glm::vec3& nextPosition, glm::quat& nextRotation);
    // Applies a pose.
    void finalizeMovement(const glm::vec3& position, const glm::quat& rotation);

    // Plans now instead of at the next step.
    void searchPath();

private:
    void updateProgress(const glm::vec3& at);

    const NavGraph* graph_ = nullptr;
    float maxSpeed_ = 1.0f;
    float rotationSpeed_ = 360.0f;
    bool canMove_ = true;
    bool enabled_ = true;
    bool updateRotation_ = true;
    float endReachedDistance_ = 0.2f;
    uint32_t groundMask_ = 1u;
    float radius_ = 0.5f;

    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool needsPath_ = false;
    uint64_t plannedScan_ = 0;
    int destinationTriangle_ = -1; // the last plan's end triangle

    std::vector<glm::vec3> path_;
    std::vector<float> remainingAfter_; // path length from point i to the end
    bool hasPath_ = false;
    size_t cursor_ = 0;       // next path point to reach
    glm::vec3 pathPos_{0.0f}; // where the agent is on its path
    // What the last movementUpdate worked out, taken over by a
    // finalizeMovement at that same position.
    glm::vec3 lastComputed_{0.0f};
    bool computedValid_ = false;
    size_t computedCursor_ = 0;
    glm::vec3 computedPathPos_{0.0f};
    NavHit computedGround_;
    bool computedMoved_ = false;

    float remainingDistance_ = std::numeric_limits<float>::infinity();
    bool reachedEndOfPath_ = false;
    bool reachedDestination_ = false;
    NavHit ground_;
};

} // namespace engine
