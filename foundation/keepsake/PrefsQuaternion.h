#pragma once
// A persistent rotation, stored as the text x_y_z_w without normalisation; an empty text reads as the
// identity (0, 0, 0, 1), text that does not parse reads as the identity with a warning.
#include <cstdint>
#include <string>

#include "foundation/keepsake/BasePrefsValue.h"

namespace Kelp::Keepsake {

class PrefsQuaternion : public BasePrefsValue<glm::quat, PrefsQuaternion> {
protected:
    glm::quat ValueGetter() override;
    glm::quat ValueSetter(const glm::quat& v) override;
};

} // namespace Kelp::Keepsake
