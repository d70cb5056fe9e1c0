#pragma once
// A pressable element. A press (a tap or click the renderer's input maps to
// the button's rectangle, or the control protocol's `click` command) calls
// click(), which runs the click handlers when the button is shown and
// pressable.
//
//   shown:     its object is active in the hierarchy, the component is
//              enabled, and no canvas group above it has faded it to alpha 0;
//   pressable: interactable, and no canvas group above it forbids interaction.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/HandlerList.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    HandlerList<> onClick;

    bool isShown() const;
    bool isPressable() const;
    // Runs the click handlers when shown and pressable; true when it did.
    bool click();

    // Told of every click that runs its handlers, just before they run (the
    // program's replay recorder, its sounds). addClickObserver returns the
    // handle removeClickObserver takes.
    static int addClickObserver(std::function<void(Button&)> observer);
    static void removeClickObserver(int handle);

private:
    static HandlerList<Button&>& clickObservers();
};

// Implemented by components that give the button on their object a name of
// their own for presses by name (engine::findShownButton).
class ClickNamed {
public:
    virtual ~ClickNamed() = default;
    virtual std::string clickName() const = 0;
};

} // namespace engine
