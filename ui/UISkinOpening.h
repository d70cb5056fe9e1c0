#pragma once
// The win screen's progress toward the next skin: the skin's icon fills from
// the progress before this level to the progress after it, with the
// percentage. When the fill reaches the end of a block of levels (0.99 or
// more, since the progress may come out as 99 %), the display hides and the
// offer window opens for that skin; a watched advertisement then opens it in
// the shop and puts it on, a dismissal leaves it locked.
//
// It restarts from the current level's numbers each time it is enabled (each
// time the win screen is shown), and hides itself when every skin of the
// shop's list is already reachable.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "ui/SkinData.h"

class UISkinOpenWindow;
class UISkinsShop;

namespace engine {
class Image;
class Text;
} // namespace engine

class UISkinOpening : public engine::Component {
public:
    static constexpr float kOfferThreshold = 0.99f;

    // ---- set by the scene's content ----
    UISkinOpenWindow* window = nullptr;
    UISkinsShop* shop = nullptr;
    engine::Image* back = nullptr; // the icon in full, behind the fill
    engine::Image* fore = nullptr; // the icon, filled to the progress
    engine::Image* outl = nullptr; // the icon's outline
    engine::Text* progress = nullptr;
    // Seconds of game time before the fill starts, and the fill's length.
    float delay = 0.5f;
    float duration = 1.0f;

    // The skin on display.
    SkinData skin;

    void OnEnable() override;

    engine::Routine OpenProcess(float to);
    void GetSkinHandler(bool result);

    // The percentage text of a fill amount: amount × 100 rounded to the
    // nearest whole number, an exact half to the even one, then "%".
    static std::string PercentText(float amount);

private:
    engine::RoutineHandle routine_;
    engine::Tween fill_;
};
