/*
 * Converts between a date-time and its packed decimal text in the store.
 */
#include "foundation/keepsake/PrefsDateTime.h"

namespace Kelp::Keepsake {

DateTime PrefsDateTime::ValueGetter() {
    std::string text = engine::Store::shared().getString(Name());
    // Two checks must pass: the text parses as an integer, and FromBinary accepts that integer.
    // Failing either one leads to the warning below.
    if (std::optional<int64_t> packed = parsePrefsInt64(text)) {
        if (std::optional<DateTime> unpacked = DateTime::FromBinary(*packed))
            return *unpacked;
    }
    engine::Log::warning("Keepsake: " + Name() + " holds \"" + text +
                         "\", which is not a packed date-time; it reads as the zero date-time");
    return DateTime();
}

DateTime PrefsDateTime::ValueSetter(const DateTime& v) {
    engine::Store::shared().setString(Name(), std::to_string(v.ToBinary()));
    return v;
}

} // namespace Kelp::Keepsake
