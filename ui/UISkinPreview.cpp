/*
 * Groups the preview children by skin and switches whole groups on and off. UpdatePreview builds
 * the groups through Init when nobody has done so yet, then moves from the group named by selected
 * to the new one.
 */
#include "ui/UISkinPreview.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/UISkinPreviewItem.h"

namespace {

void showAll(const std::vector<engine::Ref<UISkinPreviewItem>>& objects, bool on) {
    for (const auto& item : objects)
        if (UISkinPreviewItem* i = item.get())
            i->gameObject().setActive(on);
}

} // namespace

void UISkinPreview::Init() {
    // A second pass would add every object to its group again.
    if (isInited)
        return;
    std::vector<UISkinPreviewItem*> found;
    gameObject().getComponentsInChildren<UISkinPreviewItem>(found, true);
    for (UISkinPreviewItem* item : found) {
        items[item->Target()].emplace_back(item);
        item->gameObject().setActive(false);
    }
    isInited = true;
}

void UISkinPreview::UpdatePreview(const SkinData& skin) {
    if (!isInited)
        Init();
    // Hiding comes before showing, so choosing the skin already on display leaves it visible.
    if (auto shown = items.find(selected); shown != items.end())
        showAll(shown->second, false);
    if (auto next = items.find(skin.SkinName()); next != items.end())
        showAll(next->second, true);
    selected = skin.SkinName();
    if (label)
        label->setText(skin.Label());
    isInited = true;
}
