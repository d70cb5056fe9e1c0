#pragma once
// A persistent 32-bit float, stored as a float.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsFloat : public BasePrefsValue<float, PrefsFloat> {
protected:
    float ValueGetter() override;
    float ValueSetter(const float& v) override;
};

} // namespace Kelp::Keepsake
