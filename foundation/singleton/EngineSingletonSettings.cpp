#include "foundation/singleton/EngineSingletonSettings.h"

namespace Kelp::EngineSingleton {

PackageDefaults packageDefaults() {
    PackageDefaults defaults;
    if (const EngineSingletonSettings* settings = EngineSingletonSettings::Instance()) {
        defaults.defaultCreationPath = settings->DefaultCreationPath();
        defaults.autoCreationScriptable = settings->AutoCreationScriptable();
        defaults.persistent = settings->Persistent();
        defaults.autoCreationBehaviour = settings->AutoCreationBehaviour();
    } else {
        // Only when the settings themselves could not be had: the values of a fresh asset.
        defaults.defaultCreationPath = "Resources/";
    }
    return defaults;
}

} // namespace Kelp::EngineSingleton
