#pragma once
// A one-line text input. Typing changes `text` through setText (the renderer's
// keyboard input, or a test), which raises onValueChanged; finishing the edit
// (Enter, or leaving the field) raises onEndEdit with the final text.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/HandlerList.h"

namespace engine {

class InputField : public Component {
public:
    // Shown while the text is empty.
    std::string placeholder;
    float fontSize = 48.0f;
    // Longest text in characters (UTF-8 code points) that typing may give; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;

    HandlerList<const std::string&> onValueChanged;
    HandlerList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to characterLimit) and raises onValueChanged when it changed.
    void setText(const std::string& value);
    // Sets the text (cut to characterLimit) without raising anything.
    void setTextWithoutNotify(const std::string& value);
    // The edit is finished: raises onEndEdit with the text.
    void endEdit();

    // Told of every text change that raises onValueChanged (ended false,
    // after the change) and of every endEdit (ended true, before onEndEdit):
    // the program's replay recorder. One observer; nullptr removes it.
    using EditObserver = std::function<void(InputField&, bool ended)>;
    static void setEditObserver(EditObserver observer);

private:
    static EditObserver& editObserver();
    std::string limited(const std::string& value) const;
    std::string text_;
};

} // namespace engine
