/*
 * Finds buttons by name in the current world and presses them. Searching, pressing and listing
 * share one filter, shown and pressable, and the listing runs the search again to check which
 * button a name reaches. Without a world the search gives nullptr and the list is empty.
 */
#include "platform/ui/ButtonLookup.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace engine {

bool answersTo(const Button& button, const std::string& name) {
    const GameObject& object = button.gameObject();
    // Every ClickNamed component is tried, and the object's own name still works beside them.
    for (const auto& component : object.components())
        if (const auto* named = dynamic_cast<const ClickNamed*>(component.get());
            named && named->clickName() == name)
            return true;
    return object.name() == name;
}

Button* findShownButton(const std::string& name) {
    World* world = World::currentOrNull();
    if (!world)
        return nullptr;
    for (Button* button : world->findObjectsOfType<Button>())
        if (button->isShown() && button->isPressable() && answersTo(*button, name))
            return button;
    return nullptr;
}

bool pressButton(const std::string& name) {
    Button* button = findShownButton(name);
    return button && button->click();
}

std::vector<std::string> shownButtonNames() {
    std::vector<std::string> out;
    World* world = World::currentOrNull();
    if (!world)
        return out;
    for (Button* button : world->findObjectsOfType<Button>()) {
        if (!button->isShown() || !button->isPressable())
            continue;
        // One name per button, one that presses this very button: its own
        // click name while no earlier shown button answers to it, else its
        // object name.
        std::string name = button->gameObject().name();
        for (const auto& component : button->gameObject().components())
            if (const auto* named = dynamic_cast<const ClickNamed*>(component.get())) {
                // With two shown buttons whose click name is "Play", the search returns the first,
                // so the second is listed under its object name.
                if (findShownButton(named->clickName()) == button)
                    name = named->clickName();
                // Only the first ClickNamed component supplies the listed name, though answersTo
                // accepts them all.
                break;
            }
        out.push_back(name);
    }
    return out;
}

} // namespace engine
