/*
 * Turns a back press into at most one step. Small lookups return a dialog only while it is open,
 * and null otherwise; the public calls try them in a fixed order of offer, settings, shop and
 * pause. Only when all four are null does the press reach the pause menu.
 */
#include "ui/BackKey.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "ui/CanvasController.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsWindow.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinsShop.h"

namespace {

UISkinOpenWindow* shownOffer() {
    engine::World* world = engine::World::currentOrNull();
    if (!world)
        return nullptr;
    for (UISkinOpenWindow* window : world->findObjectsOfType<UISkinOpenWindow>(true))
        if (window->IsShown())
            return window;
    return nullptr;
}

SettingsWindow* openSettings() {
    SettingsWindow* settings = SettingsWindow::Instance.get();
    return settings && settings->IsOpen() ? settings : nullptr;
}

UISkinsShop* openShop() {
    CanvasController* screens = CanvasController::Instance.get();
    // The shop counts as open while its screen is active in the hierarchy, so a missing controller
    // or screen means closed.
    if (!screens || !screens->shopUI || !screens->shopUI->activeInHierarchy())
        return nullptr;
    return screens->shopUI->getComponent<UISkinsShop>();
}

PauseMenu* shownPause() {
    PauseMenu* menu = PauseMenu::Instance.get();
    return menu && menu->Shown() ? menu : nullptr;
}

} // namespace

bool BackKey::DialogOpen() {
    return shownOffer() || openSettings() || openShop() || shownPause();
}

bool BackKey::CloseTopDialog() {
    // When two dialogs are open, the earlier check wins and the other one waits for the next
    // press.
    if (UISkinOpenWindow* offer = shownOffer()) {
        if (offer->dismissButton)
            offer->dismissButton->click();
        // Returned even if there was no button to click, so that Press does not go on to the pause
        // menu behind an open offer.
        return true;
    }
    if (SettingsWindow* settings = openSettings()) {
        settings->Close();
        return true;
    }
    if (UISkinsShop* shop = openShop()) {
        if (shop->closeButton)
            shop->closeButton->click();
        return true;
    }
    if (PauseMenu* menu = shownPause()) {
        menu->Resume();
        return true;
    }
    return false;
}

bool BackKey::Press() {
    if (CloseTopDialog())
        return true;
    PauseMenu* menu = PauseMenu::Instance.get();
    return menu && menu->Escape();
}
