#pragma once
// The settings of the event bus. A data asset; content may register one
// (AssetRegistry), otherwise a fresh one (both switches off) is made on demand.
#include "foundation/singleton/ScriptableSingleton.h"
#include "foundation/singleton/SingletonDeclarations.h"

namespace Kelp::Herald {

class HeraldSettings : public EngineSingleton::ScriptableSingleton<HeraldSettings> {
public:
    static constexpr EngineSingleton::ScriptableSingletonAttribute engineSingletonDeclaration{
        true, "Kelp/Shared/Resources/"};

    // Write the bus log lines ("HERALD: ...").
    bool isLogging = false;
    // Leave the HeraldHelper components visible in a scene inspector.
    bool showHelper = false;

    bool IsLogging() const { return isLogging; }
    bool ShowHelper() const { return showHelper; }
};

} // namespace Kelp::Herald
