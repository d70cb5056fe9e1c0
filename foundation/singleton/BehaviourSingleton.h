#pragma once
// Base of a scene component of which the game uses one shared instance (the
// foundation managers). T is the derived class itself:
//
//   class KeepsakeManager : public BehaviourSingleton<KeepsakeManager> { ... };
//
// Instance() finds the component in the loaded scenes, destroys extra
// copies (the component alone, not its object), creates the component on
// demand and marks its object to survive scene loads, as T's options say
// (SingletonDeclarations.h). The same initialisation runs whenever a T
// component is created (its Awake), so a copy that arrives with a later scene
// is destroyed while the surviving instance stays.
//
// The chosen instance is held as a Ref: once the engine destroys it, it
// compares as none and the next Instance() or the next T created chooses
// again (also across Worlds).
#include <string>
#include <vector>

#include "foundation/ShortClassName.h"
#include "foundation/singleton/SingletonDeclarations.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"

namespace Kelp::EngineSingleton {

template <class T> class BehaviourSingleton : public engine::Component {
public:
    // The chosen instance; runs the initialisation first when there is none.
    // nullptr when none was found and create-on-demand is off.
    static T* Instance() {
        if (!instance)
            InitializeSingleton();
        return instance.get();
    }
    // The options in force, refreshed at every initialisation.
    static bool IsPersistent() { return isPersistent; }
    static bool IsAutoCreate() { return isAutoCreate; }

protected:
    BehaviourSingleton() = default;

    // The creation hook. A derived class that overrides it calls this first.
    void Awake() override { InitializeSingleton(); }

private:
    static void LoadOptions() {
        constexpr auto declaration = declarationOf<T, BehaviourSingletonAttribute>();
        if constexpr (declaration.has_value()) {
            isPersistent = declaration->IsPersistent;
            isAutoCreate = declaration->IsAutoCreate;
        } else {
            PackageDefaults defaults = packageDefaults();
            isPersistent = defaults.persistent;
            isAutoCreate = defaults.autoCreationBehaviour;
        }
    }

    static void InitializeSingleton() {
        LoadOptions();
        const std::string className = shortClassName<T>();
        engine::World& world = engine::World::current();
        std::vector<T*> found;
        for (T* candidate : world.template findObjectsOfType<T>())
            if (!candidate->isDestroyPending())
                found.push_back(candidate);

        if (!found.empty()) {
            if (!instance)
                instance = found.front();
            if (found.size() > 1) {
                T* chosen = instance.get();
                for (T* candidate : found)
                    if (candidate != chosen)
                        engine::destroy(candidate);
                engine::Log::warning("Engine Singleton: More then 1 instance of " + className + " found! " +
                                         chosen->gameObject().name() +
                                         " will be using as main instance, other are destroyed.",
                                     chosen);
            }
        } else if (isAutoCreate) {
            if (!instance) {
                engine::GameObject* holder = engine::GameObject::create(className);
                // Adding the component runs its Awake, which takes it as the
                // only one found; take it here too for a creation inside a
                // construction scope, where Awake waits.
                T* created = holder->addComponent<T>();
                if (!instance)
                    instance = created;
            }
            engine::Log::warning("Engine Singleton: Instance of " + className +
                                 " didnt found, instance created automatically!");
        } else {
            engine::Log::error("Engine Singleton: Instance of " + className + " didnt found!");
        }

        if (instance && isPersistent && !instance->gameObject().survivesSceneLoads())
            engine::dontDestroyOnLoad(&instance->gameObject());
    }

    static inline engine::Ref<T> instance;
    static inline bool isPersistent = false;
    static inline bool isAutoCreate = false;
};

} // namespace Kelp::EngineSingleton
