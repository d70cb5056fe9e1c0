/*
 * Animates the progress toward the next skin and offers that skin when the fill has reached the
 * threshold. OnEnable asks the shop for the skin and its two percentages, draws the first and
 * starts OpenProcess, which waits and then tweens the fill to the second. The tween's callbacks
 * keep the text in step and, at the end, replace this object with the offer window. The answer
 * comes back to GetSkinHandler, which has the shop open the skin.
 */
#include "ui/UISkinOpening.h"

#include <cfenv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinsShop.h"

std::string UISkinOpening::PercentText(float amount) {
    // The default rounding mode rounds halves to the even neighbour.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // An amount of 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so "38%".
    const long percent = std::lrint(static_cast<double>(amount * 100.f));
    // The rounding mode applies to the whole thread, so the earlier one is put back for other
    // floating-point code.
    std::fesetround(saved);
    return std::to_string(percent) + "%";
}

void UISkinOpening::OnEnable() {
    if (!shop) {
        engine::Log::warning("Skin progress: no shop to ask for the next skin; hidden", this);
        gameObject().setActive(false);
        return;
    }
    const UISkinsShop::NextSkin next = shop->GetNextSkin();
    if (!next.found) {
        gameObject().setActive(false);
        return;
    }
    skin = next.skin;
    if (back)
        back->sprite = skin.Sprite();
    if (fore)
        fore->sprite = skin.Sprite();
    if (outl)
        outl->sprite = skin.Outline();
    if (progress)
        progress->setText(std::to_string(next.fromPercent) + "%");
    if (fore)
        fore->setFillAmount(static_cast<float>(next.fromPercent) / 100.f);
    // A showing cut short (the screen hidden mid-fill) starts over.
    fill_.kill();
    if (routine_.isRunning())
        stopRoutine(routine_);
    // Percentages become fractions of the fill: from 40 to 60 starts at 0.4 and tweens to 0.6.
    routine_ = startRoutine(OpenProcess(static_cast<float>(next.toPercent) / 100.f));
}

engine::Routine UISkinOpening::OpenProcess(float to) {
    co_await engine::WaitSeconds{delay};
    // Without the front image there is nothing to tween, so the text stays at the starting
    // percentage and no offer follows.
    if (!fore)
        co_return;
    engine::Ref<UISkinOpening> self(this);
    fill_ = engine::tweens::fill(*fore, to, duration)
                .onUpdate([self] {
                    UISkinOpening* display = self.get();
                    if (display && display->progress && display->fore)
                        display->progress->setText(PercentText(display->fore->fillAmount()));
                })
                .onComplete([self] {
                    UISkinOpening* display = self.get();
                    if (!display || !display->fore)
                        return;
                    // Below the threshold the showing ends here, with this object left visible at
                    // its new progress.
                    if (display->fore->fillAmount() < kOfferThreshold)
                        return;
                    display->gameObject().setActive(false);
                    if (engine::PublisherSdk* sdk = engine::PublisherSdk::current())
                        sdk->reportRewardedOfferShown(UISkinOpenWindow::kRewardedPlacement);
                    if (display->window)
                        display->window->Show(display->skin, [self](bool result) {
                            // The answer may arrive while this object is hidden; the Ref still
                            // finds the component as long as it exists.
                            if (UISkinOpening* d = self.get())
                                d->GetSkinHandler(result);
                        });
                });
}

void UISkinOpening::GetSkinHandler(bool result) {
    // A false answer leaves the shop untouched.
    if (result && shop)
        shop->OpenSkin(skin, true);
}
