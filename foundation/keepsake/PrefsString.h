#pragma once
// A persistent text, stored as a string.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsString : public BasePrefsValue<std::string, PrefsString> {
protected:
    std::string ValueGetter() override;
    std::string ValueSetter(const std::string& v) override;
};

} // namespace Kelp::Keepsake
