#pragma once
// The parameter sent with a bus event: any value, or none. It converts from
// any value implicitly (a text literal becomes a std::string), and keeps a
// text form for the bus log:
//   bool              "True" / "False"
//   integers          decimal
//   floats            at most 7 significant digits ("1.5", "1E+07")
//   std::string       the text itself
//   engine objects    "<object name> (<class>)" (pointers to components or scene objects)
//   other types       their ToString() or operator<< when they have one, else the class name
#include <any>
#include <concepts>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/ShortClassName.h"
#include "platform/core/Object.h"

namespace Kelp::Herald {

namespace detail {
std::string floatText(double value, bool isSinglePrecision);
std::string objectText(const engine::Object* object);

template <class V> std::string textOf(const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        if constexpr (std::is_enum_v<V>)
            return std::to_string(static_cast<long long>(v));
        else if constexpr (std::is_signed_v<V>)
            return std::to_string(static_cast<long long>(v));
        else
            return std::to_string(static_cast<unsigned long long>(v));
    } else if constexpr (std::is_floating_point_v<V>) {
        return floatText(static_cast<double>(v), std::is_same_v<V, float>);
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        return objectText(v);
    } else if constexpr (requires {
                             { v.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return v.ToString();
    } else if constexpr (requires(std::ostream & os) { os << v; }) {
        std::ostringstream out;
        out << v;
        return out.str();
    } else {
        return shortClassName<V>();
    }
}
} // namespace detail

class HeraldParam {
public:
    // No parameter.
    HeraldParam() = default;
    HeraldParam(std::nullptr_t) {}
    HeraldParam(const char* text) : HeraldParam(std::string(text ? text : "")) {}

    template <class V, class D = std::decay_t<V>>
    requires(!std::is_same_v<D, HeraldParam> && !std::is_same_v<D, std::nullptr_t> &&
             !std::is_same_v<D, const char*> && !std::is_same_v<D, char*> && !std::is_same_v<D, std::any>)
        HeraldParam(V&& v)
        : value_(D(std::forward<V>(v))), text_(&textOfAny<D>) {}

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }
    // The value when it is exactly a T; nullptr otherwise (and for none).
    template <class T> const T* As() const { return std::any_cast<T>(&value_); }
    // typeid(void) for none.
    const std::type_info& Type() const { return value_.type(); }
    // The text form; "" for none.
    std::string ToString() const { return text_ && value_.has_value() ? text_(value_) : std::string(); }

private:
    template <class D> static std::string textOfAny(const std::any& a) {
        return detail::textOf<D>(*std::any_cast<D>(&a));
    }

    std::any value_;
    std::string (*text_)(const std::any&) = nullptr;
};

} // namespace Kelp::Herald
