#pragma once
// The text input of the player's name. Every change is stored under
// "PlayerName" at once ("Player" when the text is empty or only white space).
// Nothing else reads it: the leaderboard always calls the player "You".
#include <string>

#include "platform/core/Component.h"

namespace engine {
class InputField;
}

class InputPlayerName : public engine::Component {
public:
    static constexpr const char* kPlayerNameKey = "PlayerName";
    static constexpr const char* kDefaultName = "Player";

    // The input field on this object.
    engine::InputField* _inputField = nullptr;

    void ChangePlayerName(const std::string& newName);

    void Awake() override;
};
