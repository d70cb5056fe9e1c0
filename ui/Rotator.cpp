/*
 * Applies the same turn at each update, without scaling it by elapsed time.
 */
#include "ui/Rotator.h"

#include "platform/core/Transform.h"

void Rotator::Update() {
    transform().rotate(glm::vec3(xAngle, yAngle, zAngle));
}
