#pragma once
// The settings of the typed persistent values. A data asset; content may
// register one (AssetRegistry), otherwise a fresh one is made on demand.
#include "foundation/keepsake/ESaveType.h"
#include "foundation/singleton/ScriptableSingleton.h"
#include "foundation/singleton/SingletonDeclarations.h"

namespace Kelp::Keepsake {

class KeepsakeSettings : public EngineSingleton::ScriptableSingleton<KeepsakeSettings> {
public:
    static constexpr EngineSingleton::ScriptableSingletonAttribute engineSingletonDeclaration{
        true, "Kelp/Shared/Resources/"};

    ESaveType saveType = ESaveType::OnPause;
    ESaveType SaveType() const { return saveType; }

    // The save type in force: KeepsakeSettings::Instance()'s, read anew at
    // every call (OnPause should there be no settings at all).
    static ESaveType CurrentSaveType();
};

} // namespace Kelp::Keepsake
