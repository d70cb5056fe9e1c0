/*
 * Parses floats, 64-bit integers, vectors and rotations from text, and writes all but the integers
 * back, independently of the locale. Vector and rotation writers join formatted floats with
 * underscores; their readers split there and send each needed part through the float parser, so
 * one bad part fails the whole value. Parsers report failure as nullopt and leave the fallback to
 * the caller.
 */
#include "foundation/keepsake/PrefsValueText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Kelp::Keepsake {

namespace {

std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An empty text still gives one empty part, and "1__2" gives "1", "" and "2"; the float parser
// then refuses the empty one.
std::vector<std::string_view> splitAtUnderscore(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find('_', start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// On failure the leading elements of out may already be written, so callers must discard it.
template <std::size_t N> bool parseParts(std::string_view text, float (&out)[N]) {
    std::vector<std::string_view> parts = splitAtUnderscore(text);
    if (parts.size() < N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        std::optional<float> f = parsePrefsFloat(parts[i]);
        if (!f)
            return false;
        out[i] = *f;
    }
    return true;
}

} // namespace

std::string formatPrefsFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Seven digits do not always bring the same float back: 16777216 becomes "1.677722E+07", which
    // reads as 16777220.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (ec != std::errc())
        return "0";
    std::string out(buf, end);
    for (char& c : out)
        if (c == 'e')
            c = 'E';
    return out;
}

std::optional<float> parsePrefsFloat(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts no leading plus, so it is removed here; the check after it keeps "+-5"
    // from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    float value = 0.f;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses trailing characters, so "1.5x" fails although 1.5 was read.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int64_t> parsePrefsInt64(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // A value beyond 64 bits fails instead of being clamped: 9223372036854775808 gives nullopt.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatVector3(const glm::vec3& v) {
    return formatPrefsFloat(v.x) + "_" + formatPrefsFloat(v.y) + "_" + formatPrefsFloat(v.z);
}

std::optional<glm::vec3> parseVector3(std::string_view text) {
    float parts[3];
    if (!parseParts(text, parts))
        return std::nullopt;
    return glm::vec3(parts[0], parts[1], parts[2]);
}

std::string formatQuaternion(const glm::quat& q) {
    return formatPrefsFloat(q.x) + "_" + formatPrefsFloat(q.y) + "_" + formatPrefsFloat(q.z) + "_" +
           formatPrefsFloat(q.w);
}

std::optional<glm::quat> parseQuaternion(std::string_view text) {
    float parts[4];
    if (!parseParts(text, parts))
        return std::nullopt;
    // Components are set by name because glm's four-float constructor takes w first by default,
    // while the text has w last.
    glm::quat q;
    q.x = parts[0];
    q.y = parts[1];
    q.z = parts[2];
    q.w = parts[3];
    return q;
}

glm::quat identityRotation() {
    glm::quat q;
    q.x = 0.f;
    q.y = 0.f;
    q.z = 0.f;
    q.w = 1.f;
    return q;
}

// All four zeros are no rotation; this is the zero value of the quaternion traits, distinct from
// the identity.
glm::quat zeroRotation() {
    glm::quat q;
    q.x = 0.f;
    q.y = 0.f;
    q.z = 0.f;
    q.w = 0.f;
    return q;
}

// Display form only: parseVector3 finds no underscore in it, so one part instead of three, and
// returns nullopt.
std::string PrefsValueTraits<glm::vec3>::text(const glm::vec3& v) {
    return "(" + formatPrefsFloat(v.x) + ", " + formatPrefsFloat(v.y) + ", " + formatPrefsFloat(v.z) + ")";
}

std::string PrefsValueTraits<glm::quat>::text(const glm::quat& q) {
    return "(" + formatPrefsFloat(q.x) + ", " + formatPrefsFloat(q.y) + ", " + formatPrefsFloat(q.z) + ", " +
           formatPrefsFloat(q.w) + ")";
}

} // namespace Kelp::Keepsake
