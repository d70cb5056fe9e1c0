/*
 * Holds the parts of the record serialiser that do not depend on the record type: number and
 * string output, warnings, and the checks made before a record is touched. The templates in the
 * header walk the fields and call the append functions with a Path, which becomes text only when a
 * warning needs it. On reading, parseObject must succeed before any field is assigned.
 */
#include "platform/services/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "platform/services/Log.h"

namespace engine::json_detail {

namespace {

std::string describe(const nlohmann::json& j) {
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Keeps log lines short: a longer value is cut to 45 bytes plus three dots, 48 in all.
    if (text.size() > 48)
        text = text.substr(0, 45) + "...";
    return std::string(j.type_name()) + " " + text;
}

void warnNonFinite(const Path& path, const char* value, const char* writtenAs) {
    Log::warning(std::string("JSON: \"") + path.text() + "\" holds " + value +
                 ", which JSON cannot express; written as " + writtenAs);
}

// Expects a finite value; appendFloat and appendDouble deal with NaN and infinity first. to_chars
// without a precision gives the shortest text that reads back as the same value of type F, so a
// float must not be widened to double on the way here.
template <class F> void appendShortest(std::string& out, F value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    out += text;
    // A whole number such as 1 comes out of to_chars without a point and becomes 1.0, while 2.7
    // and 1e-07 already show that they are not integers.
    if (text.find_first_of(".eE") == std::string_view::npos)
        out += ".0";
}

} // namespace

// Recursion writes the outermost part first. The chain openedLevels, index 1, scale gives
// "openedLevels[1].scale": a key is preceded by a dot unless it comes first, an index never is.
std::string Path::text() const {
    std::string out = parent ? parent->text() : std::string();
    if (key) {
        if (!out.empty())
            out += '.';
        out += key;
    } else {
        out += '[';
        out += std::to_string(index);
        out += ']';
    }
    return out;
}

void appendFloat(std::string& out, float value, const Path& path) {
    if (std::isnan(value)) {
        warnNonFinite(path, "NaN", "0.0");
        out += "0.0";
        return;
    }
    if (std::isinf(value)) {
        // The limit is that of float, so the number written still fits a float field when it is
        // read back.
        const float written = std::copysign(std::numeric_limits<float>::max(), value);
        std::string text;
        appendShortest(text, written);
        warnNonFinite(path, value > 0 ? "infinity" : "-infinity", text.c_str());
        out += text;
        return;
    }
    appendShortest(out, value);
}

void appendDouble(std::string& out, double value, const Path& path) {
    if (std::isnan(value)) {
        warnNonFinite(path, "NaN", "0.0");
        out += "0.0";
        return;
    }
    if (std::isinf(value)) {
        const double written = std::copysign(std::numeric_limits<double>::max(), value);
        std::string text;
        appendShortest(text, written);
        warnNonFinite(path, value > 0 ? "infinity" : "-infinity", text.c_str());
        out += text;
        return;
    }
    appendShortest(out, value);
}

void appendString(std::string& out, std::string_view text) {
    // nlohmann's serializer escapes as JSON requires and replaces bytes that
    // are not UTF-8 by U+FFFD, so the output always parses again.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendInteger(std::string& out, int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void appendUnsigned(std::string& out, uint64_t value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void warnMismatch(const Path& path, const char* expected, const nlohmann::json& got) {
    Log::warning("JSON: \"" + path.text() + "\" expects " + expected + " but holds " + describe(got) +
                 "; the field keeps its value");
}

bool parseObject(std::string_view text, nlohmann::json& out) {
    // Depth is measured on the raw text, before a document is built from it. 64 levels pass; for
    // deeper text the scan stops at 65.
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        Log::error("JSON: the text nests deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels; the record is unchanged");
        return false;
    }
    try {
        // parse throws on bad syntax and also on a number too large for a double, such as 1e999;
        // the base exception type covers both.
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        Log::error(std::string("JSON: the text is not valid JSON (") + e.what() +
                   "); the record is unchanged");
        return false;
    }
    // By now out holds the parsed value, but overwrite returns on false before it reads any field.
    if (!out.is_object()) {
        Log::error("JSON: the text is a JSON " + std::string(out.type_name()) +
                   ", not an object; the record is unchanged");
        return false;
    }
    return true;
}

} // namespace engine::json_detail

namespace engine {

std::string toJsonNumber(float value) {
    std::string out;
    json_detail::appendFloat(out, value, json_detail::Path{nullptr, "number", 0});
    return out;
}

std::string toJsonNumber(double value) {
    std::string out;
    json_detail::appendDouble(out, value, json_detail::Path{nullptr, "number", 0});
    return out;
}

// Brackets are counted without matching their kinds, as validity is left to the parser. The text
// {"a":"[["} has depth 1, because the brackets inside the string are skipped.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace engine
