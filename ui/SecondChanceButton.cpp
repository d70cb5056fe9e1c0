/*
 * Registers the click and, when a publisher SDK is present, reports the offer again at each
 * enable.
 */
#include "ui/SecondChanceButton.h"

#include "platform/sdk/PublisherSdk.h"

void SecondChanceButton::OnEnable() {
    RegisterClick();
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::current())
        sdk->reportRewardedOfferShown(kPlacement);
}
