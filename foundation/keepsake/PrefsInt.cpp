/*
 * Passes a 32-bit integer straight to and from the shared store under Name(), without range
 * checks.
 */
#include "foundation/keepsake/PrefsInt.h"

namespace Kelp::Keepsake {

int32_t PrefsInt::ValueGetter() {
    return engine::Store::shared().getInt(Name());
}

int32_t PrefsInt::ValueSetter(const int32_t& v) {
    engine::Store::shared().setInt(Name(), v);
    return v;
}

} // namespace Kelp::Keepsake
