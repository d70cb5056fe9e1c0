#pragma once
// The offer window of a skin won by level progress: a large preview of the
// skin, a get button that unlocks it by a rewarded advertisement
// ("ad_rewarded_skin_win", shown by the analytics bridge through
// skinOpenAction) and a dismiss button. The window hides itself when it is
// created and after either button.
//
// Each Show binds the buttons afresh and answers that showing only, once: a
// later press never reaches the callback of an earlier showing. The dismiss
// button answers false; the get button hands the callback to the
// advertisement, which answers true or false when it ends, or never when no
// advertisement is available.
#include <functional>
#include <string>

#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "ui/SkinData.h"

class UISkinPreview;

namespace engine {
class Button;
}

class UISkinOpenWindow : public engine::Component {
public:
    static constexpr const char* kRewardedPlacement = "ad_rewarded_skin_win";

    using Callback = std::function<void(bool)>;
    // (skin label, result handler): unlock a skin by a rewarded advertisement.
    static inline Kelp::Notification<std::string, Callback> skinOpenAction;

    // ---- set by the scene's content ----
    engine::Button* getButton = nullptr;
    engine::Button* dismissButton = nullptr;

    // Found among the window's children when the window is created.
    UISkinPreview* preview = nullptr;

    void Awake() override;

    void Show(const SkinData& skin, Callback callback);
    // Raises skinOpenAction with the preview's label text (when anyone listens).
    void CallReward(Callback callback);
    void Hide();

    // Whether the window is on screen.
    bool IsShown() const;

private:
    void Unbind();

    int getHandle_ = 0;
    int dismissHandle_ = 0;
    // Counts the showings; a binding answers only while its showing is the latest.
    int showing_ = 0;
};
