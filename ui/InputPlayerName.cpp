/*
 * Fills the input field from the store, then writes each edit back. Awake restores the name before
 * it connects ChangePlayerName to the field's two events.
 */
#include "ui/InputPlayerName.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"
#include "platform/ui/InputField.h"

namespace {

bool emptyOrWhiteSpace(const std::string& text) {
    // True for an empty text as well. The cast is needed because isspace is undefined for negative
    // char values, which bytes of non-ASCII names can be.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

} // namespace

void InputPlayerName::Awake() {
    _inputField = getComponent<engine::InputField>();
    if (!_inputField) {
        engine::Log::warning("InputPlayerName: no input field on its object", this);
        return;
    }
    engine::Store& store = engine::Store::shared();
    // Without a stored name the field keeps the text it already has.
    if (store.hasKey(kPlayerNameKey))
        _inputField->setTextWithoutNotify(store.getString(kPlayerNameKey));
    engine::Ref<InputPlayerName> self(this);
    const auto change = [self](const std::string& name) {
        if (InputPlayerName* input = self.get())
            input->ChangePlayerName(name);
    };
    _inputField->onEndEdit.add(change);
    _inputField->onValueChanged.add(change);
}

void InputPlayerName::ChangePlayerName(const std::string& newName) {
    engine::Store& store = engine::Store::shared();
    // Only the stored value falls back to the default; the field stays as typed. Other names are
    // stored untrimmed.
    store.setString(kPlayerNameKey, emptyOrWhiteSpace(newName) ? std::string(kDefaultName) : newName);
    store.flush();
}
