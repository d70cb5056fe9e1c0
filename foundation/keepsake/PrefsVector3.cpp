/*
 * Keeps a 3-vector in the shared store as text, parsing it again on every read.
 */
#include "foundation/keepsake/PrefsVector3.h"

namespace Kelp::Keepsake {

glm::vec3 PrefsVector3::ValueGetter() {
    std::string text = engine::Store::shared().getString(Name());
    if (text.empty())
        return glm::vec3(0.f);
    if (std::optional<glm::vec3> v = parseVector3(text))
        return *v;
    engine::Log::warning("Keepsake: " + Name() + " holds \"" + text +
                         "\", which is not a 3-vector x_y_z; it reads as (0, 0, 0)");
    return glm::vec3(0.f);
}

glm::vec3 PrefsVector3::ValueSetter(const glm::vec3& v) {
    // Writing rounds each component to 7 significant digits, while the caller gets v back
    // unrounded.
    engine::Store::shared().setString(Name(), formatVector3(v));
    return v;
}

} // namespace Kelp::Keepsake
