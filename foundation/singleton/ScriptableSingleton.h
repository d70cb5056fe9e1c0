#pragma once
// Base of a data asset of which the game uses one shared instance (settings
// records). T is the derived class itself:
//
//   class KeepsakeSettings : public ScriptableSingleton<KeepsakeSettings> { ... };
//
// Instance() loads every T from the resource folders (AssetRegistry) and
// takes the first; with none registered it makes an in-memory T holding its
// field defaults when T's options allow it (SingletonDeclarations.h).
#include <memory>
#include <string>
#include <vector>

#include "foundation/ShortClassName.h"
#include "foundation/singleton/AssetRegistry.h"
#include "foundation/singleton/DataAsset.h"
#include "foundation/singleton/SingletonDeclarations.h"
#include "platform/services/Log.h"

namespace Kelp::EngineSingleton {

template <class T> class ScriptableSingleton : public DataAsset {
public:
    // The chosen asset; runs the initialisation first when there is none.
    // nullptr when none was found and create-on-demand is off.
    static T* Instance() {
        if (!instance)
            InitializeSingleton();
        return instance.get();
    }
    static const std::string& DefaultPath() { return defaultPath; }
    static bool IsAutoCreate() { return isAutoCreate; }

    // A new in-memory T holding its field defaults; it is not written anywhere.
    static std::shared_ptr<T> CreateAsset() { return std::make_shared<T>(); }

    // Forgets the chosen asset, so that the next Instance() loads again.
    // The running game never calls it (an asset singleton lives for the
    // program's run); tools and tests do, after changing the registered assets.
    static void ResetInstance() { instance.reset(); }

private:
    static void LoadOptions() {
        constexpr auto declaration = declarationOf<T, ScriptableSingletonAttribute>();
        if constexpr (declaration.has_value()) {
            isAutoCreate = declaration->IsAutoCreate;
            if (declaration->DefaultPath) {
                defaultPath = declaration->DefaultPath;
                return;
            }
        }
        PackageDefaults defaults = packageDefaults();
        defaultPath = defaults.defaultCreationPath;
        if constexpr (!declaration.has_value())
            isAutoCreate = defaults.autoCreationScriptable;
    }

    static void InitializeSingleton() {
        LoadOptions();
        const std::string className = shortClassName<T>();
        std::vector<std::shared_ptr<T>> loaded = AssetRegistry::getAll<T>();
        if (!loaded.empty()) {
            if (!instance)
                instance = loaded.front();
            if (loaded.size() > 1)
                engine::Log::warning("Engine Singleton: More then 1 instance of " + className + " found! " +
                                     instance->name + " will be using as main instance.");
            return;
        }
        if (isAutoCreate) {
            if (!instance)
                instance = CreateAsset();
            engine::Log::warning("Engine Singleton: Instance of " + className +
                                 " didnt found, instance created automatically!");
        } else {
            engine::Log::error("Engine Singleton: Instance of " + className + " didnt found!");
        }
    }

    static inline std::shared_ptr<T> instance;
    static inline std::string defaultPath;
    static inline bool isAutoCreate = false;
};

} // namespace Kelp::EngineSingleton
