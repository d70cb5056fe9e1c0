/*
 * Matches the canvas group's interactable flag to the current level's stage at each refresh; with
 * no level the buttons stay off.
 */
#include "ui/PressableInStage.h"

#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"

void PressableInStage::Refresh() {
    // The group is looked up once and kept: the editor's, else the object's own, else a newly
    // added one.
    if (!group_)
        group_ = group ? group : getComponent<engine::CanvasGroup>();
    if (!group_) {
        group_ = gameObject().addComponent<engine::CanvasGroup>();
        engine::Log::warning("PressableInStage: no canvas group on its object; one was added", this);
    }
    const CurrentLevel* level = CurrentLevel::get();
    group_->interactable = level && level->levelStage() == stage;
}
