/*
 * Ties both buttons to one showing of a skin and hides the window once either has answered. Show
 * drops the previous handlers, takes a new showing number, attaches new handlers and then brings
 * up the window. Dismiss answers the callback directly, while get passes it on through CallReward
 * and skinOpenAction.
 */
#include "ui/UISkinOpenWindow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/UISkinPreview.h"

void UISkinOpenWindow::Awake() {
    preview = gameObject().getComponentInChildren<UISkinPreview>(true);
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>())
        group->alpha = 1.f;
    Hide();
}

void UISkinOpenWindow::Unbind() {
    // A handle of 0 means nothing is bound, so calling this before the first Show removes nothing.
    if (getButton && getHandle_)
        getButton->onClick.remove(getHandle_);
    if (dismissButton && dismissHandle_)
        dismissButton->onClick.remove(dismissHandle_);
    getHandle_ = dismissHandle_ = 0;
}

void UISkinOpenWindow::Show(const SkinData& skin, Callback callback) {
    Unbind();
    const int showing = ++showing_;
    engine::Ref<UISkinOpenWindow> self(this);
    // Both buttons share one answer: whichever is pressed first answers.
    auto answered = std::make_shared<bool>(false);
    if (dismissButton)
        dismissHandle_ = dismissButton->onClick.add([self, showing, answered, callback] {
            UISkinOpenWindow* window = self.get();
            // A handler bound in showing 1 finds showing_ at 2 after the next Show and returns
            // without answering.
            if (!window || window->showing_ != showing || *answered)
                return;
            *answered = true;
            if (callback)
                callback(false);
            window->Hide();
        });
    if (getButton)
        getHandle_ = getButton->onClick.add([self, showing, answered, callback] {
            UISkinOpenWindow* window = self.get();
            if (!window || window->showing_ != showing || *answered)
                return;
            *answered = true;
            window->CallReward(callback);
            window->Hide();
        });
    if (preview)
        preview->UpdatePreview(skin);
    // Activation comes last, so the window appears with its preview and buttons already set.
    gameObject().setActive(true);
}

void UISkinOpenWindow::CallReward(Callback callback) {
    // With no listener the callback is dropped without being called; the get button still hides
    // the window afterwards.
    if (skinOpenAction.empty())
        return;
    // Without a preview or its label, the listener receives an empty text.
    const std::string label = preview && preview->label ? preview->label->text : std::string();
    skinOpenAction.raise(label, std::move(callback));
}

void UISkinOpenWindow::Hide() {
    gameObject().setActive(false);
}

bool UISkinOpenWindow::IsShown() const {
    return gameObject().activeInHierarchy();
}
