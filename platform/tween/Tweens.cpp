/*
 * Turns the free tween functions into calls on the current World's TweenSystem, which owns the
 * tweens; the handles returned here only refer to them. Transform functions wrap the transform in
 * a getter and a setter, pass its game object as target and go through the same value makers as
 * any other tween. Functions that make tweens or reserve room may create the system, while those
 * that kill or count only look it up.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::tweens {

// Both functions are taken by value and moved on, because the system keeps calling them long after
// this call has returned.
Tween toFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              const Object* target) {
    return Tween(TweenSystem::get().makeFloat(std::move(get), std::move(set), end, duration, target));
}

Tween toVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& end,
             float duration, const Object* target) {
    return Tween(TweenSystem::get().makeVec3(std::move(get), std::move(set), end, duration, target));
}

Tween toVec4(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, const glm::vec4& end,
             float duration, const Object* target) {
    return Tween(TweenSystem::get().makeVec4(std::move(get), std::move(set), end, duration, target));
}

Tween toQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set, const glm::quat& end,
             float duration, const Object* target) {
    return Tween(TweenSystem::get().makeQuat(std::move(get), std::move(set), end, duration, target));
}

Tween move(Transform& transform, const glm::vec3& end, float duration) {
    // The lambdas capture this pointer by value, since they outlive the call. It stays usable only
    // as long as the object does, which is why the game object goes along as target.
    Transform* t = &transform;
    return toVec3([t] { return t->position(); }, [t](const glm::vec3& p) { t->setPosition(p); }, end,
                  duration, &t->gameObject());
}

// Works in the parent's space, so a parent that moves meanwhile still carries the object along;
// move writes a world position at each step instead.
Tween localMove(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return toVec3([t] { return t->localPosition(); }, [t](const glm::vec3& p) { t->setLocalPosition(p); },
                  end, duration, &t->gameObject());
}

Tween scale(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return toVec3([t] { return t->localScale(); }, [t](const glm::vec3& s) { t->setLocalScale(s); }, end,
                  duration, &t->gameObject());
}

Tween scale(Transform& transform, float uniformEnd, float duration) {
    // One number becomes all three components: 2 gives (2, 2, 2), so a scale of (1, 2, 4) ends
    // uniform, each axis changing by its own amount.
    return scale(transform, glm::vec3(uniformEnd), duration);
}

Tween rotate(Transform& transform, const glm::quat& end, float duration) {
    Transform* t = &transform;
    return toQuat([t] { return t->rotation(); }, [t](const glm::quat& q) { t->setRotation(q); }, end,
                  duration, &t->gameObject());
}

Tween localRotate(Transform& transform, const glm::quat& end, float duration) {
    Transform* t = &transform;
    return toQuat([t] { return t->localRotation(); }, [t](const glm::quat& q) { t->setLocalRotation(q); },
                  end, duration, &t->gameObject());
}

Tween fadeColor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, float alpha,
                float duration, const Object* target) {
    // Goes to makeAlpha rather than toVec4, which would need a full end colour and would drive
    // red, green and blue too.
    return Tween(TweenSystem::get().makeAlpha(std::move(get), std::move(set), alpha, duration, target));
}

Tween path(Transform& transform, const std::vector<glm::vec3>& waypoints, float duration, PathType type,
           int resolution) {
    Transform* t = &transform;
    // The getter as first argument selects the overload below, not this function again.
    return path([t] { return t->position(); }, [t](const glm::vec3& p) { t->setPosition(p); }, waypoints,
                duration, type, resolution, &t->gameObject());
}

Tween path(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
           const std::vector<glm::vec3>& waypoints, float duration, PathType type, int resolution,
           const Object* target) {
    return Tween(TweenSystem::get().makePath(std::move(get), std::move(set), waypoints, duration, type,
                                             resolution, target));
}

Tween delayedCall(float seconds, std::function<void()> callback, bool unscaledTime) {
    // The interval has no target, so destroying an object that the callback uses does not cancel
    // the call; keep the returned handle to kill it in time.
    Tween t(TweenSystem::get().makeInterval(seconds));
    return t.onComplete(std::move(callback)).setUnscaledTime(unscaledTime);
}

Sequence sequence() {
    return Sequence(TweenSystem::get().makeSequence());
}

int killAll(bool complete) {
    // With no system in this World there is nothing to kill, so the answer is 0 and none is
    // created just to find that out.
    TweenSystem* s = TweenSystem::find();
    return s ? s->killAll(complete) : 0;
}

int kill(const Object* target, bool complete) {
    TweenSystem* s = TweenSystem::find();
    return s ? s->killTweensOf(target, complete) : 0;
}

void setCapacity(int tweens, int sequences) {
    // Uses get, not find, so that room can be reserved before the first tween is made.
    TweenSystem::get().setCapacity(tweens, sequences);
}

int activeCount() {
    TweenSystem* s = TweenSystem::find();
    return s ? s->activeCount() : 0;
}

int playingCount() {
    TweenSystem* s = TweenSystem::find();
    return s ? s->playingCount() : 0;
}

} // namespace engine::tweens
