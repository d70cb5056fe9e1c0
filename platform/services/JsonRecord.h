#pragma once
// The JSON record serialiser: records declare their fields once (JSON key and
// member, in declaration order) and get
//   toJson(record)          -> compact text, keys in declaration order:
//                              {"openedLevels":[{"name":"Apple_abstract","scale":1.0}]}
//   fromJson<T>(text)       -> a fresh (default-constructed) record overwritten by the text
//   overwrite(record, text) -> keys present replace fields, keys absent keep them,
//                              unknown keys are ignored
//
// The fields are declared in the record with platform/services/JsonFields.h
// (ORBIT_JSON_FIELDS or jsonFields()); a record's header includes only that,
// and the units that write or read records include this header.
//
// Numbers: a float is written in the shortest form that reads back as the
// same 32-bit float, always with a decimal point or an exponent (1.0, 2.7,
// 0.1, 1e-07, 3.4028235e+38); a double likewise for 64 bits. JSON has no NaN
// or infinity: a non-finite value is written as 0.0 (NaN) or as the largest
// finite value of its sign (infinity), with a warning naming the field.
//
// Reading never throws and never fails the caller:
// - a value of the wrong type keeps the field and logs a warning naming the
//   key (its path, e.g. "openedLevels[1].scale");
// - an integer field accepts a JSON number only when it is integral and in
//   range (2.0 is read as 2; 2.5 or 1e20 keep the field, with a warning);
// - a float field accepts any number within its range; a bool field only
//   true or false; a string field only a string; a list field only an
//   array, whose elements replace the whole list (an element of the wrong
//   type keeps the whole list); a nested record is overwritten key by key;
// - text that is not JSON, whose top level is not an object, or that nests
//   deeper than kMaxJsonDepth leaves the record unchanged, logs an error, and
//   overwrite returns false.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/JsonFields.h"

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

namespace json_detail {

// Where a value sits in the document, for messages; built on the stack and
// turned into text only when something is reported.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr; // a field key, or nullptr for a list index
    std::size_t index = 0;
    std::string text() const;
};

void appendFloat(std::string& out, float value, const Path& path);
void appendDouble(std::string& out, double value, const Path& path);
void appendString(std::string& out, std::string_view text);
void appendInteger(std::string& out, int64_t value);
void appendUnsigned(std::string& out, uint64_t value);
void warnMismatch(const Path& path, const char* expected, const nlohmann::json& got);
// Parses the text for overwrite: false (error logged) when it is not JSON,
// nests too deep, or its top level is not an object.
bool parseObject(std::string_view text, nlohmann::json& out);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> constexpr bool alwaysFalse = false;

template <class T> void write(std::string& out, const T& value, const Path& path);

template <JsonRecord R> void writeRecord(std::string& out, const R& record, const Path* parent) {
    out += '{';
    bool first = true;
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& f) {
                    if (!first)
                        out += ',';
                    first = false;
                    appendString(out, f.key);
                    out += ':';
                    const Path here{parent, f.key, 0};
                    write(out, record.*(f.member), here);
                }(fields),
                ...);
        },
        R::jsonFields());
    out += '}';
}

template <class T> void write(std::string& out, const T& value, const Path& path) {
    if constexpr (JsonRecord<T>) {
        writeRecord(out, value, &path);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i)
                out += ',';
            const Path here{&path, nullptr, i};
            if constexpr (std::is_same_v<E, bool>)
                out += value[i] ? "true" : "false";
            else
                write(out, value[i], here);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        write(out, static_cast<std::underlying_type_t<T>>(value), path);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            appendInteger(out, static_cast<int64_t>(value));
        else
            appendUnsigned(out, static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        appendFloat(out, value, path);
    } else if constexpr (std::is_same_v<T, double>) {
        appendDouble(out, value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        appendString(out, value);
    } else {
        static_assert(alwaysFalse<T>, "engine JSON records: unsupported field type");
    }
}

template <class T> bool readInteger(T& target, const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (!std::in_range<T>(v))
            return false;
        target = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (!std::in_range<T>(v))
            return false;
        target = static_cast<T>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            return false;
        // Every supported integer type lies within [-2^63, 2^64).
        if (d < -9223372036854775808.0 || d >= 18446744073709551616.0)
            return false;
        if (d < 0) {
            const int64_t v = static_cast<int64_t>(d);
            if (!std::in_range<T>(v))
                return false;
            target = static_cast<T>(v);
        } else {
            const uint64_t v = static_cast<uint64_t>(d);
            if (!std::in_range<T>(v))
                return false;
            target = static_cast<T>(v);
        }
        return true;
    }
    return false;
}

template <class T> bool read(T& target, const nlohmann::json& j, const Path& path);

template <JsonRecord R> void readRecordFields(R& record, const nlohmann::json& object, const Path* parent) {
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& f) {
                    auto it = object.find(f.key);
                    if (it == object.end())
                        return;
                    const Path here{parent, f.key, 0};
                    read(record.*(f.member), *it, here);
                }(fields),
                ...);
        },
        R::jsonFields());
}

// Reads one value into target; on a mismatch logs a warning naming the path,
// keeps target and returns false.
template <class T> bool read(T& target, const nlohmann::json& j, const Path& path) {
    if constexpr (JsonRecord<T>) {
        if (!j.is_object()) {
            warnMismatch(path, "an object", j);
            return false;
        }
        readRecordFields(target, j, &path);
        return true;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if (!j.is_array()) {
            warnMismatch(path, "an array", j);
            return false;
        }
        T fresh;
        fresh.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Path here{&path, nullptr, i};
            E element{};
            if (!read(element, j[i], here))
                return false;
            fresh.push_back(std::move(element));
        }
        target = std::move(fresh);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            warnMismatch(path, "true or false", j);
            return false;
        }
        target = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!readInteger(raw, j)) {
            warnMismatch(path, "an integer (enumeration value)", j);
            return false;
        }
        target = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!readInteger(target, j)) {
            warnMismatch(path, "an integer in range", j);
            return false;
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            warnMismatch(path, "a number", j);
            return false;
        }
        const double d = j.get<double>();
        const T v = static_cast<T>(d);
        if (std::isfinite(d) && !std::isfinite(v)) {
            warnMismatch(path, "a number in range", j);
            return false;
        }
        if (!std::isfinite(d)) {
            warnMismatch(path, "a finite number", j);
            return false;
        }
        target = v;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            warnMismatch(path, "a string", j);
            return false;
        }
        target = j.get_ref<const std::string&>();
        return true;
    } else {
        static_assert(alwaysFalse<T>, "engine JSON records: unsupported field type");
    }
}

} // namespace json_detail

// The JSON text of one number as records write it: the shortest form that
// reads back as the same value, with a decimal point or an exponent ("1.0",
// "2.7", "1e-07"); a non-finite value gives "0.0" (NaN) or the largest finite
// value of its sign, with a warning.
std::string toJsonNumber(float value);
std::string toJsonNumber(double value);

// Deepest nesting of arrays and objects in the text, counting outside strings
// only (brackets inside them do not count); stops early once past `limit`.
int nestingDepth(std::string_view text, int limit);

// Compact JSON text of the record, keys in declaration order.
template <JsonRecord R> std::string toJson(const R& record) {
    std::string out;
    json_detail::writeRecord(out, record, nullptr);
    return out;
}

// Overwrites the record's fields from the keys present in the text. Returns
// false, leaving the record unchanged (error logged), when the text is not a
// JSON object or nests too deep; per-field type mismatches are warnings and
// do not make it fail.
template <JsonRecord R> bool overwrite(R& record, std::string_view text) {
    nlohmann::json document;
    if (!json_detail::parseObject(text, document))
        return false;
    json_detail::readRecordFields(record, document, nullptr);
    return true;
}

// A fresh record (its built-in defaults) overwritten by the text.
template <JsonRecord R> R fromJson(std::string_view text, bool* ok = nullptr) {
    R record{};
    const bool applied = overwrite(record, text);
    if (ok)
        *ok = applied;
    return record;
}

} // namespace engine
