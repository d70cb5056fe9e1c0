#pragma once
// Making tweens. Every function returns a handle (Tween.h) of a tween that
// plays at once; chain setters on it:
//
//     tweens::to([this] { return speed; }, [this](float v) { speed = v; }, 0.0f, 2.0f)
//         .onComplete([this] { stopped = true; });
//     tweens::move(transform(), target, 0.25f).setEase(Ease::InQuad);
//     tweens::path(cam.transform(), {cam.transform().position(), goal}, 1.5f).setEase(Ease::InSine);
//
// Value tweens work through a getter and a setter of float, glm::vec3,
// glm::vec4 (colours) or glm::quat; the start value is read through the getter
// when the tween starts. Give a target object when the setter writes into an
// object that may be destroyed first: the tween then dies with it. Transform
// tweens are tied to the transform's object already.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <vector>

#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

class Object;
class Transform;

namespace tweens {

Tween toFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              const Object* target = nullptr);
Tween toVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& end,
             float duration, const Object* target = nullptr);
Tween toVec4(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, const glm::vec4& end,
             float duration, const Object* target = nullptr);
Tween toQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set, const glm::quat& end,
             float duration, const Object* target = nullptr);

// A value tween; the value type is that of `end` (any number counts as float).
template <class Getter, class Setter, class T>
Tween to(Getter&& get, Setter&& set, const T& end, float duration, const Object* target = nullptr) {
    using V = std::conditional_t<std::is_arithmetic_v<T>, float, T>;
    if constexpr (std::is_same_v<V, float>)
        return toFloat(std::forward<Getter>(get), std::forward<Setter>(set), static_cast<float>(end),
                       duration, target);
    else if constexpr (std::is_same_v<V, glm::vec3>)
        return toVec3(std::forward<Getter>(get), std::forward<Setter>(set), end, duration, target);
    else if constexpr (std::is_same_v<V, glm::vec4>)
        return toVec4(std::forward<Getter>(get), std::forward<Setter>(set), end, duration, target);
    else if constexpr (std::is_same_v<V, glm::quat>)
        return toQuat(std::forward<Getter>(get), std::forward<Setter>(set), end, duration, target);
    else
        static_assert(sizeof(T) == 0, "tweens::to takes float, glm::vec3, glm::vec4 or glm::quat values");
}

// ---- transforms (tied to the transform's object) ----
// World position.
Tween move(Transform& transform, const glm::vec3& end, float duration);
Tween localMove(Transform& transform, const glm::vec3& end, float duration);
// Local scale.
Tween scale(Transform& transform, const glm::vec3& end, float duration);
Tween scale(Transform& transform, float uniformEnd, float duration);
// World rotation and local rotation, the short way round.
Tween rotate(Transform& transform, const glm::quat& end, float duration);
Tween localRotate(Transform& transform, const glm::quat& end, float duration);

// ---- colours, fades and fills (for materials, images, canvas groups ...) ----
// A colour (RGBA) through its getter and setter.
template <class Getter, class Setter>
Tween color(Getter&& get, Setter&& set, const glm::vec4& end, float duration,
            const Object* target = nullptr) {
    return toVec4(std::forward<Getter>(get), std::forward<Setter>(set), end, duration, target);
}

Tween fadeColor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, float alpha,
                float duration, const Object* target = nullptr);

// Opacity. With a colour getter (glm::vec4) only the alpha changes; with a
// float getter (a canvas group's alpha, say) the value itself.
template <class Getter, class Setter>
Tween fade(Getter&& get, Setter&& set, float alpha, float duration, const Object* target = nullptr) {
    using R = std::decay_t<std::invoke_result_t<Getter&>>;
    if constexpr (std::is_arithmetic_v<R>)
        return toFloat(std::forward<Getter>(get), std::forward<Setter>(set), alpha, duration, target);
    else {
        static_assert(std::is_same_v<R, glm::vec4>, "tweens::fade reads a float alpha or a glm::vec4 colour");
        return fadeColor(std::forward<Getter>(get), std::forward<Setter>(set), alpha, duration, target);
    }
}

// An image's fill amount (0..1; the end is clamped to that range).
template <class Getter, class Setter>
Tween fill(Getter&& get, Setter&& set, float amount, float duration, const Object* target = nullptr) {
    float end = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount;
    return toFloat(std::forward<Getter>(get), std::forward<Setter>(set), end, duration, target);
}

// ---- paths ----
// Moves the world position from where it is at the start through the
// waypoints, at constant speed along the curve (eased by the tween's ease).
// A first waypoint equal to the start position is merged with it. resolution:
// straight pieces per segment used to measure the path. The transform does
// not turn along the path.
Tween path(Transform& transform, const std::vector<glm::vec3>& waypoints, float duration,
           PathType type = PathType::CatmullRom, int resolution = 10);
Tween path(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
           const std::vector<glm::vec3>& waypoints, float duration, PathType type = PathType::CatmullRom,
           int resolution = 10, const Object* target = nullptr);

// ---- timing ----
// Calls callback once after seconds (game time, or real time when unscaled).
Tween delayedCall(float seconds, std::function<void()> callback, bool unscaledTime = false);
// An empty sequence, playing (append to it in the same frame).
Sequence sequence();

// ---- everything ----
// Kills every tween (with complete: each first jumps to its end and completes).
int killAll(bool complete = false);
// Kills the tweens tied to target.
int kill(const Object* target, bool complete = false);
// Room for this many tweens and sequences at once; more grow with a warning.
void setCapacity(int tweens, int sequences);
int activeCount();
int playingCount();

} // namespace tweens
} // namespace engine
