#pragma once
// One goal window of the menu screen: the sentence telling the player what
// the level asks, next to the picture of its kind.
#include <string>

#include "config/SharedTypes.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
}

class TaskWindow : public engine::Component {
public:
    static constexpr const char* kStayAlive = "Stay Alive!";

    // ---- editor values ----
    eTaskType windowTaskType = eTaskType::sphere;
    engine::Text* doTaskText = nullptr;

    // "<doDask> <amount> <objectName>"; the kill-all window always says "Stay Alive!".
    void FillWindow(const std::string& doDask, const std::string& amount, const std::string& objectName);
};
