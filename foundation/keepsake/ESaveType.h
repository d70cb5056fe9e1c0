#pragma once

namespace Kelp::Keepsake {

// When changed values reach the store.
enum class ESaveType {
    // A change stays in memory; the manager writes every registered value
    // when the application pauses, resumes or quits.
    OnPause = 0,
    // A change is written to the store at once.
    Instant = 1,
    // A change stays in memory until KeepsakeManager::Save() is called.
    ByMethod = 2,
};

} // namespace Kelp::Keepsake
