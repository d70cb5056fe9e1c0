/*
 * Builds the log text for floating-point numbers and engine object pointers on behalf of textOf.
 */
#include "foundation/herald/HeraldParam.h"

#include <charconv>
#include <cmath>

namespace Kelp::Herald::detail {

std::string floatText(double value, bool isSinglePrecision) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    // The precision counts significant digits, so the float 12345678 gives "1.234568e+07", and the
    // loop below makes the exponent mark a capital.
    std::to_chars_result r =
        isSinglePrecision
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::general, 7)
            : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (r.ec != std::errc())
        return "0";
    std::string out(buf, r.ptr);
    for (char& c : out)
        if (c == 'e')
            c = 'E';
    return out;
}

std::string objectText(const engine::Object* object) {
    // Null is tested first because isAlive() is called through the pointer.
    if (!object || !object->isAlive())
        return "null";
    return object->objectName() + " (" + shortClassName(typeid(*object)) + ")";
}

} // namespace Kelp::Herald::detail
