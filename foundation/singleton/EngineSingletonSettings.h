#pragma once
// The package-wide defaults of the singleton bases, for classes that carry no
// options declaration of their own. A data asset; content may register one
// (AssetRegistry), otherwise a fresh one with the values below is made.
#include <string>

#include "foundation/singleton/ScriptableSingleton.h"
#include "foundation/singleton/SingletonDeclarations.h"

namespace Kelp::EngineSingleton {

class EngineSingletonSettings : public ScriptableSingleton<EngineSingletonSettings> {
public:
    static constexpr ScriptableSingletonAttribute engineSingletonDeclaration{true, "Kelp/Shared/Resources/"};

    // Asset folder for asset singletons without their own path.
    std::string defaultCreationPath = "Resources/";
    // Create-on-demand for asset singletons without a declaration.
    bool autoCreationScriptable = false;
    // Survive-scene-loads for component singletons without a declaration.
    bool persistent = true;
    // Create-on-demand for component singletons without a declaration.
    bool autoCreationBehaviour = false;

    const std::string& DefaultCreationPath() const { return defaultCreationPath; }
    bool AutoCreationScriptable() const { return autoCreationScriptable; }
    bool Persistent() const { return persistent; }
    bool AutoCreationBehaviour() const { return autoCreationBehaviour; }
};

} // namespace Kelp::EngineSingleton
