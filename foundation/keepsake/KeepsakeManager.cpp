/*
 * Keeps the registered values in a vector and finds them by key through a map of positions.
 * Registration fills both together, and the bulk operations walk the vector. The pause and quit
 * callbacks share one path that saves if the save type asks for it, then flushes the store.
 */
#include "foundation/keepsake/KeepsakeManager.h"

#include "foundation/keepsake/KeepsakeSettings.h"
#include "platform/services/Store.h"

namespace Kelp::Keepsake {

bool KeepsakeManager::HasPrefsValue(const std::string& name) const {
    return indexByName.count(name) > 0;
}

std::shared_ptr<IPrefsValue> KeepsakeManager::GetPrefsValue(const std::string& name) const {
    auto it = indexByName.find(name);
    if (it == indexByName.end()) {
        engine::Log::error(name + " value unregistred in KeepsakeManager!", this);
        return nullptr;
    }
    return values[it->second];
}

void KeepsakeManager::RegisterPrefsValue(const std::shared_ptr<IPrefsValue>& value) {
    if (!value) {
        engine::Log::error("KeepsakeManager: a missing value cannot be registered", this);
        return;
    }
    const std::string& name = value->Name();
    if (HasPrefsValue(name)) {
        engine::Log::error(name + " value already registred in KeepsakeManager!", this);
        return;
    }
    // The size before push_back is the new value's position: the first gets 0, the second 1.
    // Nothing here removes or reorders entries, so stored positions stay valid.
    indexByName.emplace(name, values.size());
    values.push_back(value);
}

void KeepsakeManager::Save() {
    // By index: a Save may not register values, but keep the loop safe if one does.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i]->Save();
}

// Only store keys go; the values stay registered, so a later Save() writes them again.
void KeepsakeManager::Delete() {
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i]->Delete();
}

void KeepsakeManager::ResetPrefs() {
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i]->Reset();
}

void KeepsakeManager::SaveOnPauseAndCommit() {
    // Saving must precede the flush, or the values just written would miss this commit. Other save
    // types flush only what already reached the store.
    if (KeepsakeSettings::CurrentSaveType() == ESaveType::OnPause)
        Save();
    engine::Store::shared().flush();
}

void KeepsakeManager::OnApplicationPause(bool paused) {
    (void)paused; // pausing and resuming both save
    SaveOnPauseAndCommit();
}

void KeepsakeManager::OnApplicationQuit() {
    SaveOnPauseAndCommit();
}

} // namespace Kelp::Keepsake
