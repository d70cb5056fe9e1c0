/*
 * Compares the player's match counts with a remembered copy and pops up a message for a rise.
 * OnEnable takes the copy and subscribes, HandleStatsUpdate compares and renews it, and OnDisable
 * unsubscribes.
 */
#include "ui/UIWowText.h"

#include "platform/core/Object.h"
#include "platform/graphics/Renderers.h"
#include "platform/ui/Text.h"
#include "stats/PlayerTracker.h"

void UIWowText::Awake() {
    lastStats = PlayerStats();
    tracker = &PlayerTracker::GetTracker("PLAYER");
}

void UIWowText::OnEnable() {
    if (!tracker)
        return;
    lastStats.Clone(tracker->LevelStats());
    engine::Ref<UIWowText> self(this);
    subscription_ = tracker->LevelStats().onUpdated().add([self] {
        if (UIWowText* wow = self.get())
            wow->HandleStatsUpdate();
    });
}

void UIWowText::OnDisable() {
    if (tracker)
        tracker->LevelStats().onUpdated().remove(subscription_);
    subscription_ = 0;
}

void UIWowText::HandleStatsUpdate() {
    if (!tracker)
        return;
    const IPlayerStats& now = tracker->LevelStats();
    // One message per update: if kills and mushrooms rise together, only the kill is praised.
    if (now.WormsKilled() > lastStats.WormsKilled())
        Show(killText);
    else if (now.CollectedMushrooms() > lastStats.CollectedMushrooms())
        Show(mushroomsCollectText);
    else if (now.CollectedSword() > lastStats.CollectedSword())
        Show(swordCollectText);
    else if (now.CollectedDig() > lastStats.CollectedDig())
        Show(digCollectText);
    // Copied even when nothing rose. After a reset from 5 to 0 the reference is 0, so the next
    // rise to 1 counts.
    lastStats.Clone(now);
}

void UIWowText::Show(const std::string& text) {
    for (engine::Text* label : labels)
        if (label)
            label->text = text;
    if (animator)
        animator->setTrigger(kPlayTrigger);
    shownText_ = text;
}
