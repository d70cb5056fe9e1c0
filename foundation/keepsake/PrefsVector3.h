#pragma once
// A persistent 3-vector, stored as the text x_y_z (PrefsValueText.h); an empty text reads as (0, 0, 0), text
// that does not parse reads as (0, 0, 0) with a warning.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsVector3 : public BasePrefsValue<glm::vec3, PrefsVector3> {
protected:
    glm::vec3 ValueGetter() override;
    glm::vec3 ValueSetter(const glm::vec3& v) override;
};

} // namespace Kelp::Keepsake
