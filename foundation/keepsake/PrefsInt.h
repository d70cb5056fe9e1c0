#pragma once
// A persistent 32-bit signed integer, stored as an integer.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsInt : public BasePrefsValue<int32_t, PrefsInt> {
protected:
    int32_t ValueGetter() override;
    int32_t ValueSetter(const int32_t& v) override;
};

} // namespace Kelp::Keepsake
