/*
 * Ties a component's transform to a PathAgentCore, which does the planning and stepping, and
 * shares one static graph among the agents. A step is movementUpdate followed by finalizeMovement:
 * the first pushes the public fields, the graph and any outside move of the transform into the
 * core, the second writes the pose the core took back to the transform. The speed, destination and
 * progress accessors forward straight to the core.
 */
#include "platform/nav/PathAgent.h"

#include "platform/core/World.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgentCore.h"

namespace engine {

namespace {
std::shared_ptr<NavGraph>& sharedGraph() {
    static std::shared_ptr<NavGraph> graph;
    return graph;
}
} // namespace

PathAgent::PathAgent() : core_(std::make_unique<PathAgentCore>()) {}

PathAgent::~PathAgent() = default;

NavGraph* PathAgent::graph() {
    return sharedGraph().get();
}

// The cores hold raw pointers, so agents in the current world are repointed as soon as the owner
// changes. Without a world, an agent picks the graph up in Awake or at its next syncCore.
void PathAgent::setGraph(std::shared_ptr<NavGraph> g) {
    sharedGraph() = std::move(g);
    if (World* w = World::currentOrNull())
        for (PathAgent* a : w->findObjectsOfType<PathAgent>(true))
            a->core_->setGraph(sharedGraph().get());
}

float PathAgent::maxSpeed() const {
    return core_->maxSpeed();
}
void PathAgent::setMaxSpeed(float speed) {
    core_->setMaxSpeed(speed);
}
bool PathAgent::canMove() const {
    return core_->canMove();
}
void PathAgent::setCanMove(bool can) {
    core_->setCanMove(can);
}
float PathAgent::rotationSpeed() const {
    return core_->rotationSpeed();
}
void PathAgent::setRotationSpeed(float degreesPerSecond) {
    core_->setRotationSpeed(degreesPerSecond);
}
glm::vec3 PathAgent::destination() const {
    return core_->destination();
}
void PathAgent::setDestination(const glm::vec3& p) {
    core_->setDestination(p);
}
float PathAgent::remainingDistance() const {
    return core_->remainingDistance();
}
bool PathAgent::reachedDestination() const {
    return core_->reachedDestination();
}
bool PathAgent::reachedEndOfPath() const {
    return core_->reachedEndOfPath();
}

// The reference points at a member refilled on each call, so copy the result to keep it.
const GroundHit& PathAgent::lastGroundHit() const {
    const NavHit& h = core_->lastGroundHit();
    groundHit_.point = h.point;
    groundHit_.normal = h.normal;
    return groundHit_;
}

void PathAgent::setLastGroundHit(const GroundHit& hit) {
    core_->setLastGroundHit(hit.point, hit.normal);
}

void PathAgent::syncCore() {
    // Compared first because the core's setGraph drops the path and the ground hit; calling it
    // each step would force a new plan each time.
    if (core_->graph() != sharedGraph().get())
        core_->setGraph(sharedGraph().get());
    core_->setUpdateRotation(updateRotation);
    core_->setGroundMask(groundMask);
    core_->setRadius(radius);
    core_->setEnabled(isActiveAndEnabled());
    // Someone moved the object (a spawn, a teleport): the agent starts from there.
    const Transform& t = transform();
    glm::vec3 p = t.position();
    // finalizeMovement leaves both positions equal, so a gap means an outside move. A change of
    // rotation alone is not picked up here.
    if (glm::distance(p, core_->position()) > 1e-4f)
        core_->teleport(p, t.rotation());
}

void PathAgent::movementUpdate(float dt, glm::vec3& nextPosition, glm::quat& nextRotation) {
    syncCore();
    core_->movementUpdate(dt, nextPosition, nextRotation);
}

void PathAgent::finalizeMovement(const glm::vec3& position, const glm::quat& rotation) {
    core_->finalizeMovement(position, rotation);
    transform().setPosition(core_->position());
    transform().setRotation(core_->rotation());
}

void PathAgent::teleport(const glm::vec3& worldPoint) {
    glm::vec3 p = worldPoint;
    if (NavGraph* g = graph(); g && g->isScanned()) {
        NavHit h = g->nearestPoint(worldPoint);
        if (h.valid()) {
            p = h.point;
            // The core's teleport leaves the ground hit alone, so this triangle becomes the hint
            // for the next search.
            core_->setLastGroundHit(h);
        }
    }
    transform().setPosition(p);
    core_->teleport(p, transform().rotation());
}

void PathAgent::Awake() {
    core_->setGraph(sharedGraph().get());
    core_->teleport(transform().position(), transform().rotation());
}

void PathAgent::Update() {
    if (!updatePosition)
        return;
    if (!graph())
        return;
    glm::vec3 nextPosition;
    glm::quat nextRotation;
    movementUpdate(World::current().time().deltaTime(), nextPosition, nextRotation);
    // Takes the transform's current rotation, so a turn made by the owner since the last step is
    // not overwritten by the core's older one.
    if (!updateRotation)
        nextRotation = transform().rotation();
    finalizeMovement(nextPosition, nextRotation);
}

} // namespace engine
