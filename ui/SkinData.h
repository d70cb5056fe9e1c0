#pragma once
// The vocabulary of skins as the shop and the unlock screens show them.
#include <string>

#include "actors/SkinsController.h"

// Ownership state of one skin, one decimal digit per shop entry in "SS_DATA".
enum class ESkinItemState : int {
    Locked = 0,    // not reachable yet
    Availible = 1, // reachable by level progress; unlockable by a rewarded advertisement
    Opened = 2,    // owned, not worn
    Selected = 3,  // owned and worn by the player
};

// The skin's name as code and the control protocol spell it ("defaultColored",
// "cat" ...); "unknown" for a value outside the skins.
inline const char* SkinNameText(SkinsController::eSkinName skin) {
    static constexpr const char* kNames[SkinsController::kSkinNameCount] = {
        "defaultColored", "cat",     "creature", "icecream", "scaryface", "rabbit",
        "pigeon",         "vampire", "hotdog",   "cloud",    "skull"};
    const int index = static_cast<int>(skin);
    return index >= 0 && index < SkinsController::kSkinNameCount ? kNames[index] : "unknown";
}

// The state's name ("Locked", "Availible", "Opened", "Selected"); "unknown" otherwise.
inline const char* SkinStateText(ESkinItemState state) {
    switch (state) {
    case ESkinItemState::Locked:
        return "Locked";
    case ESkinItemState::Availible:
        return "Availible";
    case ESkinItemState::Opened:
        return "Opened";
    case ESkinItemState::Selected:
        return "Selected";
    }
    return "unknown";
}

// One skin of the shop; its values are set by the scene's content.
class SkinData {
public:
    SkinData() = default;
    SkinData(SkinsController::eSkinName skinName, std::string sprite, std::string outline, std::string label)
        : skinName(skinName), sprite(std::move(sprite)), outline(std::move(outline)),
          label(std::move(label)) {}

    SkinsController::eSkinName SkinName() const { return skinName; }
    // Picture names the renderer knows how to draw.
    const std::string& Sprite() const { return sprite; }
    const std::string& Outline() const { return outline; }
    // The display name; also the item name of a rewarded unlock.
    const std::string& Label() const { return label; }

    SkinsController::eSkinName skinName = SkinsController::eSkinName::defaultColored;
    std::string sprite;
    std::string outline;
    std::string label;
};
