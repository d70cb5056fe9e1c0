#pragma once
// A persistent date-time, stored as the signed decimal text of its packed 64-bit form (DateTime::ToBinary);
// text that is not such a number reads as the zero date-time, with a warning.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsDateTime : public BasePrefsValue<DateTime, PrefsDateTime> {
protected:
    DateTime ValueGetter() override;
    DateTime ValueSetter(const DateTime& v) override;
};

} // namespace Kelp::Keepsake
