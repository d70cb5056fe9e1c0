/*
 * Keeps a rotation in the shared store as text, parsing it again on every read.
 */
#include "foundation/keepsake/PrefsQuaternion.h"

namespace Kelp::Keepsake {

glm::quat PrefsQuaternion::ValueGetter() {
    std::string text = engine::Store::shared().getString(Name());
    if (text.empty())
        return identityRotation();
    if (std::optional<glm::quat> q = parseQuaternion(text))
        return *q;
    engine::Log::warning("Keepsake: " + Name() + " holds \"" + text +
                         "\", which is not a rotation x_y_z_w; it reads as the identity (0, 0, 0, 1)");
    return identityRotation();
}

glm::quat PrefsQuaternion::ValueSetter(const glm::quat& v) {
    // The text has at most 7 digits per component, so a later read can differ slightly from the
    // returned v.
    engine::Store::shared().setString(Name(), formatQuaternion(v));
    return v;
}

} // namespace Kelp::Keepsake
