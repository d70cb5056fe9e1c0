/*
 * Moves a pose along a path planned on a surface graph, in two phases. movementUpdate plans if
 * needed, walks a copy of the path cursor forward, snaps the result to the surface and stores it
 * as a pending step. finalizeMovement takes that step over when the given position matches it, and
 * otherwise asks for a new plan if there is a destination. Progress is kept in pathPos_, apart
 * from the snapped position_, so snapping does not shift the place on the path.
 */
#include "platform/nav/PathAgentCore.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float distance2(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

} // namespace

// The path and the triangle indices belong to the old graph, so they are dropped. The destination
// stays and is planned again on the new graph.
void PathAgentCore::setGraph(const NavGraph* graph) {
    graph_ = graph;
    destinationTriangle_ = -1;
    hasPath_ = false;
    path_.clear();
    needsPath_ = hasDestination_;
    ground_ = NavHit{};
    computedValid_ = false;
}

void PathAgentCore::setDestination(const glm::vec3& destination) {
    // Squared distance: 1e-8 is 0.0001 squared. An ignored change is not stored, so small drifts
    // add up against the old destination until they pass the limit.
    if (hasDestination_ && distance2(destination, destination_) <= 1e-8f)
        return;
    destination_ = destination;
    hasDestination_ = true;
    needsPath_ = true;
    reachedEndOfPath_ = false;
    reachedDestination_ = false;
    remainingDistance_ = glm::length(destination - position_);
}

void PathAgentCore::clearDestination() {
    hasDestination_ = false;
    needsPath_ = false;
    hasPath_ = false;
    path_.clear();
    remainingDistance_ = kInf;
    reachedEndOfPath_ = false;
    reachedDestination_ = false;
    computedValid_ = false;
}

void PathAgentCore::setLastGroundHit(const glm::vec3& point, const glm::vec3& normal) {
    NavHit hit;
    hit.point = point;
    float len = glm::length(normal);
    hit.normal = hit.faceNormal = len > 1e-12f ? normal / len : glm::vec3(0, 1, 0);
    // Keep a triangle index as a search hint when the point lies on the graph.
    if (graph_ && graph_->isScanned()) {
        // The point and normal stay as the caller gave them; the graph supplies just the triangle,
        // barycentric and distance.
        NavHit under = graph_->nearestPoint(point, ground_.triangle);
        hit.triangle = under.triangle;
        hit.barycentric = under.barycentric;
        hit.distance = under.distance;
    }
    ground_ = hit;
}

void PathAgentCore::teleport(const glm::vec3& position, const glm::quat& rotation) {
    // Dropping the pending step sends finalizeMovement down its outside-move branch even when the
    // position equals the last computed one.
    computedValid_ = false;
    finalizeMovement(position, rotation);
}

void PathAgentCore::searchPath() {
    needsPath_ = false;
    computedValid_ = false;
    if (!graph_ || !graph_->isScanned() || !hasDestination_) {
        hasPath_ = false;
        path_.clear();
        remainingDistance_ = kInf;
        reachedEndOfPath_ = reachedDestination_ = false;
        return;
    }
    plannedScan_ = graph_->scanCount();
    // A rescan can change the triangle count, so an old index is checked before it serves as a
    // hint.
    int hint =
        ground_.triangle >= 0 && size_t(ground_.triangle) < graph_->triangleCount() ? ground_.triangle : -1;
    NavHit from = graph_->nearestPoint(position_, hint);
    // The destination moves a little between plans (the player's is a few
    // units ahead of its worm): the last plan's end is a good guess.
    NavHit to = graph_->nearestPointWithoutHint(destination_, destinationTriangle_);
    destinationTriangle_ = to.triangle;
    if (!graph_->findPath(from, to, path_)) {
        hasPath_ = false;
        remainingDistance_ = kInf;
        reachedEndOfPath_ = reachedDestination_ = false;
        return;
    }
    hasPath_ = true;
    const size_t n = path_.size();
    remainingAfter_.resize(n);
    // Summed from the end backwards: segments of 3, 4 and 5 units give 12, 9, 5 and 0. This needs
    // a successful findPath to return at least one point, or n - 1 would wrap.
    remainingAfter_[n - 1] = 0.0f;
    for (size_t i = n - 1; i-- > 0;)
        remainingAfter_[i] = remainingAfter_[i + 1] + glm::length(path_[i + 1] - path_[i]);
    // Point 0 is the start, so the walk aims at point 1. A one-point path leaves the cursor at the
    // end and the remaining distance at 0.
    cursor_ = 1;
    pathPos_ = path_[0];
    if (!ground_.valid())
        ground_ = from;
    updateProgress(pathPos_);
}

void PathAgentCore::updateProgress(const glm::vec3& at) {
    if (!hasPath_)
        return;
    remainingDistance_ =
        cursor_ < path_.size() ? glm::length(path_[cursor_] - at) + remainingAfter_[cursor_] : 0.0f;
    reachedEndOfPath_ = remainingDistance_ <= endReachedDistance_;
    // The path ends at the surface point nearest to the destination.
    reachedDestination_ = reachedEndOfPath_;
}

void PathAgentCore::movementUpdate(float dt, glm::vec3& nextPosition, glm::quat& nextRotation) {
    nextPosition = position_;
    nextRotation = rotation_;
    lastComputed_ = position_;
    computedValid_ = true;
    computedMoved_ = false;
    if (!enabled_)
        return;

    const bool graphReady = graph_ && graph_->isScanned();
    if (graphReady && hasDestination_ && (needsPath_ || plannedScan_ != graph_->scanCount()))
        searchPath();
    // Set again because searchPath clears computedValid_. An agent that may not move then still
    // matches in finalizeMovement and does not plan anew each step.
    lastComputed_ = position_;
    computedValid_ = true;
    if (!canMove_ || !graphReady)
        return;

    // Walk the path by maxSpeed * dt.
    glm::vec3 p = hasPath_ ? pathPos_ : position_;
    size_t cur = cursor_;
    glm::vec3 heading(0.0f);
    if (hasPath_) {
        float step = std::max(0.0f, maxSpeed_ * dt);
        // One step can pass several corners: with segments of 3 and 2 units and a step of 4, the
        // first uses up 3 and the walk ends 1 unit into the second.
        while (cur < path_.size() && step > 0.0f) {
            glm::vec3 seg = path_[cur] - p;
            float len = glm::length(seg);
            if (len > 1e-7f)
                heading = seg / len;
            if (len <= step) {
                p = path_[cur];
                step -= len;
                ++cur;
            } else {
                p += seg * (step / len);
                step = 0.0f;
            }
        }
        // Face the next stretch when standing on a corner.
        if (cur < path_.size()) {
            glm::vec3 ahead = path_[cur] - p;
            float len = glm::length(ahead);
            if (len > 1e-5f)
                heading = ahead / len;
        }
    }

    int hint =
        ground_.triangle >= 0 && size_t(ground_.triangle) < graph_->triangleCount() ? ground_.triangle : -1;
    NavHit hit = graph_->nearestPoint(p, hint);
    nextPosition = hit.point;

    if (updateRotation_) {
        const glm::vec3 n = hit.normal;
        glm::vec3 up = rotation_ * glm::vec3(0, 1, 0);
        // The tilt onto the surface normal is applied in full; the turn toward the heading below
        // is limited, for example to 7.2 degrees at 360 degrees per second and a dt of 0.02.
        glm::quat q = glm::normalize(rotations::fromToRotation(up, n) * rotation_);
        glm::vec3 h = heading - n * glm::dot(heading, n);
        if (glm::dot(h, h) > 1e-10f) {
            glm::quat target = rotations::lookRotation(h, n);
            q = rotations::rotateTowards(q, target, std::max(0.0f, rotationSpeed_ * dt));
        }
        nextRotation = glm::normalize(q);
    }

    lastComputed_ = nextPosition;
    computedMoved_ = true;
    computedCursor_ = cur;
    computedPathPos_ = p;
    computedGround_ = hit;
}

void PathAgentCore::finalizeMovement(const glm::vec3& position, const glm::quat& rotation) {
    // Rotation is not compared, so an owner can substitute its own without causing a new plan.
    if (computedValid_ && distance2(position, lastComputed_) <= 1e-8f) {
        if (computedMoved_) {
            cursor_ = computedCursor_;
            pathPos_ = computedPathPos_;
            ground_ = computedGround_;
            updateProgress(pathPos_);
        }
    } else if (hasDestination_) {
        // Moved from outside: plan again from the new place.
        needsPath_ = true;
    }
    position_ = position;
    rotation_ = glm::normalize(rotation);
    // A computed step counts once; a second finalizeMovement without a new movementUpdate is
    // treated as an outside move.
    computedValid_ = false;
}

} // namespace engine
