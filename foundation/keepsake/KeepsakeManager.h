#pragma once
// The registry of the typed persistent values: one value object per store
// key (later objects with the same key delegate to the registered one), and
// the saving of all of them together. Created on first use as a scene object
// named "KeepsakeManager" when no scene holds one; survives scene loads.
//
// Under the OnPause save type it writes every registered value when the
// application pauses, resumes or quits; at those moments it also commits the
// store (Store::flush), so that what reached the store is on disk before the
// system may end a paused program.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ShortClassName.h"
#include "foundation/keepsake/IPrefsValue.h"
#include "foundation/singleton/BehaviourSingleton.h"
#include "platform/services/Log.h"

namespace Kelp::Keepsake {

class KeepsakeManager : public EngineSingleton::BehaviourSingleton<KeepsakeManager> {
public:
    static constexpr EngineSingleton::BehaviourSingletonAttribute engineSingletonDeclaration{true, true};

    bool HasPrefsValue(const std::string& name) const;
    // The registered value; for an unregistered key an error is logged and
    // nullptr returned.
    std::shared_ptr<IPrefsValue> GetPrefsValue(const std::string& name) const;
    // The registered value when it is a T; otherwise an error is logged and
    // nullptr returned.
    template <class T> std::shared_ptr<T> GetPrefsValueAs(const std::string& name) const;
    // Adds the value under its Name; a key already registered is logged and
    // changes nothing.
    void RegisterPrefsValue(const std::shared_ptr<IPrefsValue>& value);

    // Save(), Delete() or Reset() of every registered value, in registration order.
    void Save();
    void Delete();
    void ResetPrefs();

    // The number of registered values.
    std::size_t Count() const { return values.size(); }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SaveOnPauseAndCommit();

    std::vector<std::shared_ptr<IPrefsValue>> values;
    std::unordered_map<std::string, std::size_t> indexByName;
};

template <class T> std::shared_ptr<T> KeepsakeManager::GetPrefsValueAs(const std::string& name) const {
    std::shared_ptr<IPrefsValue> value = GetPrefsValue(name);
    if (!value)
        return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(value);
    if (!typed) {
        engine::Log::error(name + " value didnt match to type " + shortClassName<T>() + "!", this);
        return nullptr;
    }
    return typed;
}

} // namespace Kelp::Keepsake
