#pragma once
// Per-class options of the singleton bases.
//
// A class declares its options with one static constexpr member named
// engineSingletonDeclaration, of the kind that matches its base:
//
//   class KeepsakeManager : public BehaviourSingleton<KeepsakeManager> {
//   public:
//       static constexpr BehaviourSingletonAttribute engineSingletonDeclaration{true, true};
//   };
//
// A derived class inherits the declaration of its base class (the static
// member is found through the base) unless it declares its own. A class
// without a declaration of the matching kind takes the package-wide
// defaults of the EngineSingletonSettings asset.
#include <optional>
#include <string>
#include <type_traits>

namespace Kelp::EngineSingleton {

struct BaseEngineSingletonAttribute {
    // Create the singleton when none is found.
    bool IsAutoCreate = false;
    constexpr explicit BaseEngineSingletonAttribute(bool isAutoCreate) : IsAutoCreate(isAutoCreate) {}
};

struct BehaviourSingletonAttribute : BaseEngineSingletonAttribute {
    // The component's scene object survives scene loads.
    bool IsPersistent = false;
    constexpr BehaviourSingletonAttribute(bool isAutoCreate, bool isPersistent)
        : BaseEngineSingletonAttribute(isAutoCreate), IsPersistent(isPersistent) {}
};

struct ScriptableSingletonAttribute : BaseEngineSingletonAttribute {
    // The folder in which tooling creates the asset; nullptr when absent.
    const char* DefaultPath = nullptr;
    constexpr ScriptableSingletonAttribute(bool isAutoCreate, const char* defaultPath = nullptr)
        : BaseEngineSingletonAttribute(isAutoCreate), DefaultPath(defaultPath) {}
};

// T's declaration of kind Attribute (its own or an inherited one), if any.
template <class T, class Attribute> constexpr std::optional<Attribute> declarationOf() {
    if constexpr (requires { T::engineSingletonDeclaration; }) {
        if constexpr (std::is_same_v<std::remove_cv_t<decltype(T::engineSingletonDeclaration)>, Attribute>)
            return T::engineSingletonDeclaration;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
}

// The fields of EngineSingletonSettings::Instance() that the option loading
// of classes without a declaration reads.
struct PackageDefaults {
    std::string defaultCreationPath;
    bool autoCreationScriptable = false;
    bool persistent = true;
    bool autoCreationBehaviour = false;
};
PackageDefaults packageDefaults();

} // namespace Kelp::EngineSingleton
