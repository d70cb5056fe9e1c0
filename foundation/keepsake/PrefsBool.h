#pragma once
// A persistent bool, stored as the integer 1 (true) or 0 (false); any stored integer other than 1 reads as
// false.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsBool : public BasePrefsValue<bool, PrefsBool> {
protected:
    bool ValueGetter() override;
    bool ValueSetter(const bool& v) override;
};

} // namespace Kelp::Keepsake
