#pragma once
// Presses by name, for the control protocol's `click` command and for tests.
// A button answers to a name when the name is the clickName() of a
// ClickNamed component on its object, or the object's own name. Buttons are
// looked at in creation order.
#include <string>
#include <vector>

namespace engine {

class Button;

// The first shown, pressable button that answers to name, or nullptr.
Button* findShownButton(const std::string& name);
// Presses that button; false when there is none.
bool pressButton(const std::string& name);
// One name for every shown, pressable button, in creation order: its click
// name when that name presses this button (no earlier shown button answers
// to it), else its object name.
std::vector<std::string> shownButtonNames();
// Whether the button answers to name.
bool answersTo(const Button& button, const std::string& name);

} // namespace engine
