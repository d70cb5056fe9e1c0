/*
 * Fills a shop tile from its skin data and keeps its markers and button in step with its state.
 * Init takes effect once; later state changes go through setState, which redraws through
 * UpdateView. Parts the template leaves null are skipped.
 */
#include "ui/UISkinItem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UISkinItem::Init(const SkinData& data, const std::string& caption, ESkinItemState initialState,
                      ClickCallback clickCallback) {
    if (isInited)
        return;
    data_ = data;
    if (view)
        view->sprite = data.Sprite();
    if (label)
        label->setText(caption);
    setState(initialState);
    if (button && clickCallback) {
        engine::Ref<UISkinItem> self(this);
        button->onClick.add([self, clickCallback] {
            if (UISkinItem* item = self.get())
                clickCallback(*item);
        });
    }
    isInited = true;
}

void UISkinItem::setState(ESkinItemState value) {
    // isInited is still false while Init runs, so the first write reaches UpdateView even when it
    // is Locked, the value the field starts with.
    if (value == state && isInited)
        return;
    state = value;
    UpdateView();
}

void UISkinItem::UpdateView() {
    if (selected)
        selected->setActive(state == ESkinItemState::Selected);
    if (locked)
        locked->setActive(state == ESkinItemState::Locked);
    if (availible)
        availible->setActive(state == ESkinItemState::Availible);
    if (button)
        button->interactable = state != ESkinItemState::Locked;
}

std::string UISkinItem::clickName() const {
    return std::string("UISkinItem:") + SkinNameText(data_.SkinName());
}
