#pragma once
// How the typed persistent values turn their values into text and back, and
// the per-type zero value, equality and text form the values rely on.
//
// Floats of vectors and rotations are written in the general decimal form
// with at most 7 significant digits: plain notation for decimal exponents
// from -4 to 6, scientific notation outside (upper-case E, a sign and at
// least two exponent digits), a point as decimal separator: (1.5, 0, -2.25)
// is "1.5_0_-2.25", 1e7 is "1E+07". Infinities and NaN are "Infinity",
// "-Infinity" and "NaN".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "foundation/DateTime.h"

namespace Kelp::Keepsake {

std::string formatPrefsFloat(float value);
// The whole text must be one number (surrounding blanks and a leading '+'
// allowed); nullopt otherwise, also for a number out of float range.
std::optional<float> parsePrefsFloat(std::string_view text);
std::optional<int64_t> parsePrefsInt64(std::string_view text);

// x, y, z joined by "_".
std::string formatVector3(const glm::vec3& v);
// Parts 1 to 3 of the text split at "_" (parts beyond are ignored); nullopt
// when there are fewer parts or one is not a number.
std::optional<glm::vec3> parseVector3(std::string_view text);
// x, y, z, w joined by "_".
std::string formatQuaternion(const glm::quat& q);
std::optional<glm::quat> parseQuaternion(std::string_view text);

glm::quat identityRotation();
glm::quat zeroRotation();

// Zero value, exact equality and text form of each value type.
template <class T> struct PrefsValueTraits;

template <> struct PrefsValueTraits<bool> {
    static bool zero() { return false; }
    static bool equal(bool a, bool b) { return a == b; }
    static std::string text(bool v) { return v ? "True" : "False"; }
};
template <> struct PrefsValueTraits<int32_t> {
    static int32_t zero() { return 0; }
    static bool equal(int32_t a, int32_t b) { return a == b; }
    static std::string text(int32_t v) { return std::to_string(v); }
};
template <> struct PrefsValueTraits<float> {
    static float zero() { return 0.f; }
    static bool equal(float a, float b) { return a == b; }
    static std::string text(float v) { return formatPrefsFloat(v); }
};
template <> struct PrefsValueTraits<std::string> {
    static std::string zero() { return {}; }
    static bool equal(const std::string& a, const std::string& b) { return a == b; }
    static std::string text(const std::string& v) { return v; }
};
template <> struct PrefsValueTraits<DateTime> {
    static DateTime zero() { return DateTime(); }
    static bool equal(const DateTime& a, const DateTime& b) { return a == b; }
    static std::string text(const DateTime& v) { return v.ToString(); }
};
template <> struct PrefsValueTraits<glm::vec3> {
    static glm::vec3 zero() { return glm::vec3(0.f); }
    static bool equal(const glm::vec3& a, const glm::vec3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    static std::string text(const glm::vec3& v);
};
template <> struct PrefsValueTraits<glm::quat> {
    static glm::quat zero() { return zeroRotation(); }
    static bool equal(const glm::quat& a, const glm::quat& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    static std::string text(const glm::quat& q);
};

} // namespace Kelp::Keepsake
