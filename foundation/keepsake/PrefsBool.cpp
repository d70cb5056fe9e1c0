/*
 * Converts between bool and the store's integers, under the key from Name().
 */
#include "foundation/keepsake/PrefsBool.h"

namespace Kelp::Keepsake {

bool PrefsBool::ValueGetter() {
    return engine::Store::shared().getInt(Name()) == 1;
}

bool PrefsBool::ValueSetter(const bool& v) {
    engine::Store::shared().setInt(Name(), v ? 1 : 0);
    return v;
}

} // namespace Kelp::Keepsake
