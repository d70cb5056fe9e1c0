/*
 * Passes text to and from the shared store under Name() as it is, without trimming or escaping.
 */
#include "foundation/keepsake/PrefsString.h"

namespace Kelp::Keepsake {

std::string PrefsString::ValueGetter() {
    return engine::Store::shared().getString(Name());
}

std::string PrefsString::ValueSetter(const std::string& v) {
    engine::Store::shared().setString(Name(), v);
    return v;
}

} // namespace Kelp::Keepsake
