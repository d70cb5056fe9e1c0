/*
 * Reads the save type from the shared settings, without caching it.
 */
#include "foundation/keepsake/KeepsakeSettings.h"

namespace Kelp::Keepsake {

ESaveType KeepsakeSettings::CurrentSaveType() {
    const KeepsakeSettings* settings = Instance();
    return settings ? settings->SaveType() : ESaveType::OnPause;
}

} // namespace Kelp::Keepsake
