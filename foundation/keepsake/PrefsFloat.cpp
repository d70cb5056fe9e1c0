/*
 * Passes a float straight to and from the shared store under Name(), without text conversion.
 */
#include "foundation/keepsake/PrefsFloat.h"

namespace Kelp::Keepsake {

float PrefsFloat::ValueGetter() {
    return engine::Store::shared().getFloat(Name());
}

float PrefsFloat::ValueSetter(const float& v) {
    engine::Store::shared().setFloat(Name(), v);
    return v;
}

} // namespace Kelp::Keepsake
