/*
 * Holds the text of an input field, cutting it to the limit before storing it, and reports edits
 * first to the single program-wide observer and then to the field's own handlers.
 */
#include "platform/ui/InputField.h"

namespace engine {

std::string InputField::limited(const std::string& value) const {
    if (characterLimit <= 0)
        return value;
    // Count code points: every byte that does not continue a UTF-8 sequence starts one.
    int points = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(value[i]);
        if ((byte & 0xC0u) == 0x80u)
            continue;
        // Tested only at the first byte of a character, so a cut never splits one: with limit 1,
        // "éa" is cut at byte 2, after both bytes of "é".
        if (points == characterLimit)
            return value.substr(0, i);
        ++points;
    }
    return value;
}

void InputField::setText(const std::string& value) {
    std::string next = limited(value);
    // Compared after the cut, so typing beyond the limit raises nothing.
    if (next == text_)
        return;
    text_ = std::move(next);
    // A copy, because the observer or a handler may set the text again while this value is being
    // passed on.
    const std::string changed = text_;
    if (const auto& observer = editObserver())
        observer(*this, false);
    onValueChanged.raise(changed);
}

void InputField::setTextWithoutNotify(const std::string& value) {
    text_ = limited(value);
}

void InputField::endEdit() {
    const std::string finished = text_;
    if (const auto& observer = editObserver())
        observer(*this, true);
    onEndEdit.raise(finished);
}

InputField::EditObserver& InputField::editObserver() {
    static EditObserver observer;
    return observer;
}

void InputField::setEditObserver(EditObserver observer) {
    editObserver() = std::move(observer);
}

} // namespace engine
