/*
 * Keeps skin ownership as a string of digits and shows it as tiles. Start reads the string into
 * the tiles, promoting locked ones that level progress has reached. A press goes to
 * ItemClickCallback, which puts on an owned skin or raises skinOpenAction for a reachable one; the
 * answer comes back through RewardCallback and OpenSkin into the owned branch. Tile states change
 * first and the string is updated and flushed afterwards. The skin list, the tiles and the digits
 * share one index.
 */
#include "ui/UISkinsShop.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/UISkinItem.h"
#include "ui/UISkinPreview.h"

int UISkinsShop::CurrentLevel() const {
    return GameManager::CurrentLevelForSDKAndPlayer() - lvlShift;
}

int UISkinsShop::EachLevels() const {
    // Never below 1, because Start divides by this and GetNextSkin also takes a remainder with it.
    return openEachLvl >= 1 ? openEachLvl : 1;
}

void UISkinsShop::Start() {
    if (openEachLvl < 1)
        engine::Log::warning("Skins shop: openEachLvl " + std::to_string(openEachLvl) +
                                 " is not positive; one skin per level is reached instead",
                             this);
    // Has to come before GetSelected and GetState, which both read this string.
    if (data->Value().empty())
        InitData();

    // Looked up before the tile loop, which shows the worn skin in it.
    preview = gameObject().getComponentInChildren<UISkinPreview>(true);

    const int worn = GetSelected();
    if (SkinsController* controller = SkinsController::Instance.get()) {
        // The string may be longer than the list, so the worn index is checked before use. The
        // controller is given the skin's enum value, not its list index.
        if (worn < static_cast<int>(skins.size()))
            controller->setPlayerSkinIndex(static_cast<int>(skins[static_cast<size_t>(worn)].SkinName()));
    }

    // Entry 0 is reached from the start, hence the + 1. With openEachLvl 5, CurrentLevel 4 gives 1
    // and CurrentLevel 5 gives 2, so entry 1 becomes reachable.
    openedCount = CurrentLevel() / EachLevels() + 1;

    items.clear();
    for (int id = 0; id < static_cast<int>(skins.size()); ++id) {
        const SkinData& skin = skins[static_cast<size_t>(id)];
        UISkinItem* item = nullptr;
        if (itemTemplate.valid()) {
            engine::GameObject* copy =
                itemTemplate.instantiate(itemParent ? &itemParent->transform() : nullptr);
            item = copy ? copy->getComponent<UISkinItem>() : nullptr;
        }
        if (!item) {
            engine::Log::error("Skins shop: the tile template gives no UISkinItem; the shop has no tiles",
                               this);
            break;
        }
        ESkinItemState st = GetState(id);
        // Only the tile is promoted here; the stored digit stays as it was until the string is
        // next rewritten from the tiles.
        if (st == ESkinItemState::Locked && id < openedCount) {
            st = ESkinItemState::Availible;
            oneOrMoreIsAvailable = true;
        }
        // A damaged string may hold several worn digits: only the one the
        // player wears shows as worn, the others as owned.
        if (st == ESkinItemState::Selected && id != worn) {
            engine::Log::warning("Skins shop: \"SS_DATA\" marks entry " + std::to_string(id) +
                                     " worn besides entry " + std::to_string(worn) + "; shown as owned",
                                 this);
            st = ESkinItemState::Opened;
        }
        const std::string caption = "LEVEL " + std::to_string(id * openEachLvl);
        // The tile's handler holds a Ref instead of a bare this, so a press after the shop has
        // gone does nothing.
        engine::Ref<UISkinsShop> self(this);
        item->Init(skin, caption, st, [self](UISkinItem& pressed) {
            if (UISkinsShop* shop = self.get())
                shop->ItemClickCallback(pressed);
        });
        if (item->State() == ESkinItemState::Selected) {
            selectedItem = item;
            if (preview)
                preview->UpdatePreview(skin);
        }
        items.emplace_back(item);
    }

    // Reported once per start, however many tiles were promoted.
    if (oneOrMoreIsAvailable)
        if (engine::PublisherSdk* sdk = engine::PublisherSdk::current())
            sdk->reportRewardedOfferShown(kRewardedPlacement);

    if (auto* group = gameObject().getComponent<engine::CanvasGroup>())
        group->alpha = 1.f;
    gameObject().setActive(false);
}

void UISkinsShop::ItemClickCallback(UISkinItem& item) {
    switch (item.State()) {
    case ESkinItemState::Opened: {
        if (SkinsController* controller = SkinsController::Instance.get())
            controller->setPlayerSkinIndex(static_cast<int>(item.Data().SkinName()));
        // The old tile is put back before the new one is marked. If both are the same tile, it
        // still ends as Selected.
        if (UISkinItem* previous = selectedItem.get())
            previous->setState(ESkinItemState::Opened);
        selectedItem = &item;
        if (preview)
            preview->UpdatePreview(item.Data());
        item.setState(ESkinItemState::Selected);
        // Runs after both tiles have changed, so the rewritten string carries the old tile as
        // owned and the new one as worn.
        UpdateData();
        break;
    }
    case ESkinItemState::Availible: {
        // Stored before the raise, so a listener that answers at once already finds the target.
        // With no listener the press has no further effect.
        openTarget = item.Data();
        hasOpenTarget = true;
        if (!skinOpenAction.empty()) {
            engine::Ref<UISkinsShop> self(this);
            // A result arriving after this scene's shop has gone is dropped.
            skinOpenAction.raise(item.Data().Label(), [self](bool result) {
                if (UISkinsShop* shop = self.get())
                    shop->RewardCallback(result);
            });
        }
        break;
    }
    case ESkinItemState::Locked:
    case ESkinItemState::Selected:
        break;
    }
}

void UISkinsShop::RewardCallback(bool result) {
    if (result && hasOpenTarget)
        OpenSkin(openTarget, true);
}

void UISkinsShop::OpenSkin(const SkinData& skin, bool updateSelection) {
    int id = -1;
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].SkinName() == skin.SkinName()) {
            id = static_cast<int>(i);
            break;
        }
    // There can be fewer tiles than skins, since Start stops at the first tile it cannot build.
    if (id < 0 || id >= static_cast<int>(items.size()) || !items[static_cast<size_t>(id)]) {
        engine::Log::warning(std::string("Skins shop: no tile for skin ") + SkinNameText(skin.SkinName()) +
                                 "; it is not opened",
                             this);
        return;
    }
    UISkinItem& item = *items[static_cast<size_t>(id)].get();
    // ItemClickCallback acts on the tile's state, so the tile must be Opened first for the call
    // below to put the skin on and save. Without updateSelection only this entry's digit is
    // written.
    item.setState(ESkinItemState::Opened);
    if (updateSelection)
        ItemClickCallback(item);
    else
        UpdateData(id, ESkinItemState::Opened);
}

UISkinsShop::NextSkin UISkinsShop::GetNextSkin() const {
    NextSkin next;
    const int each = EachLevels();
    const int level = CurrentLevel();
    // Entries below openedCount are reached, so openedCount itself is the index of the next one.
    if (openedCount >= 0 && openedCount < static_cast<int>(skins.size())) {
        next.found = true;
        next.skin = skins[static_cast<size_t>(openedCount)];
    }
    // With 5 levels per skin and CurrentLevel 7, the remainder 2 gives 40 % before the level and
    // 60 % after it. With 3 per skin and remainder 2, 66 + 33 gives 99.
    const float a = std::clamp(static_cast<float>(level % each) / static_cast<float>(each), 0.f, 1.f);
    const float b = std::clamp(1.f / static_cast<float>(each), 0.f, 1.f);
    next.fromPercent = static_cast<int>(a * 100.f);
    next.toPercent = next.fromPercent + static_cast<int>(b * 100.f);
    return next;
}

UISkinItem* UISkinsShop::ItemFor(SkinsController::eSkinName skin) const {
    for (const auto& item : items)
        if (item && item->Data().SkinName() == skin)
            return item.get();
    return nullptr;
}

// ---------------------------------------------------------------- the ownership string

void UISkinsShop::InitData() {
    // The first skin starts out worn and the others locked: three skins give "300". The digits are
    // appended, so this relies on the string being empty.
    for (size_t i = 0; i < skins.size(); ++i)
        data->SetValue(data->Value() + (i == 0 ? '3' : '0'));
    SaveData();
}

void UISkinsShop::UpdateData() {
    // Emptied first because the loop appends one digit per tile, in list order.
    data->SetValue(std::string());
    for (const auto& item : items)
        if (item)
            data->SetValue(data->Value() + static_cast<char>('0' + static_cast<int>(item->State())));
    SaveData();
}

void UISkinsShop::UpdateData(int id, ESkinItemState to) {
    if (id < 0)
        return;
    std::string word = data->Value();
    // A string shorter than the list reads Locked past its end; it grows so
    // that the digit is kept rather than dropped.
    if (id >= static_cast<int>(word.size()))
        word.resize(static_cast<size_t>(id) + 1, '0');
    data->SetValue(ReplaceAtIndex(word, id, std::to_string(static_cast<int>(to)).front()));
    SaveData();
}

ESkinItemState UISkinsShop::GetState(int id) const {
    const std::string word = data->Value();
    if (id < 0 || id >= static_cast<int>(word.size()))
        return ESkinItemState::Locked;
    const char digit = word[static_cast<size_t>(id)];
    // Keeps the cast below within the four states 0 to 3.
    if (digit < '0' || digit > '3') {
        engine::Log::warning(std::string("Skins shop: \"SS_DATA\" holds '") + digit + "' at entry " +
                                 std::to_string(id) + "; read as locked",
                             this);
        return ESkinItemState::Locked;
    }
    return static_cast<ESkinItemState>(digit - '0');
}

int UISkinsShop::GetSelected() const {
    const std::string word = data->Value();
    // "0130" gives 2, and "1303" gives 1.
    const size_t at = word.find('3');
    return at == std::string::npos ? 0 : static_cast<int>(at);
}

std::string UISkinsShop::ReplaceAtIndex(const std::string& word, int i, char value) {
    if (i < 0 || i >= static_cast<int>(word.size()))
        return word;
    std::string out = word;
    out[static_cast<size_t>(i)] = value;
    return out;
}

void UISkinsShop::SaveData() {
    data->Save();
    engine::Store::shared().flush();
}
