/*
 * Restores the stored player skin, then keeps a queue of shuffled skin indices from which bots
 * draw until it runs out and is dealt anew.
 */
#include "actors/SkinsController.h"

#include <vector>

#include "foundation/ListExtention.h"
#include "platform/services/Store.h"

void SkinsController::Awake() {
    Instance = this;
    playerSkin = static_cast<eSkinName>(engine::Store::shared().getInt(kPlayerSkinKey, 0));
    DealBotSkins();
}

void SkinsController::setPlayerSkinIndex(int value) {
    if (value == playerSkinIndex())
        return;
    playerSkin = static_cast<eSkinName>(value);
    engine::Store::shared().setInt(kPlayerSkinKey, value);
    // Dealt before the announcement, so a listener that asks for a bot skin draws from a deal
    // without the new player skin.
    DealBotSkins();
    onPlayerSkinChanged.raise(value);
    engine::Store::shared().flush();
}

void SkinsController::DealBotSkins() {
    botSkins.clear();
    std::vector<int> indices;
    indices.reserve(totalSkinsAmount > 1 ? static_cast<size_t>(totalSkinsAmount - 1) : 0);
    // With 11 skins and the player on 3 the deal holds 9 indices; with the player on 0 it holds
    // 10.
    for (int i = 1; i < totalSkinsAmount; ++i)
        if (i != playerSkinIndex())
            indices.push_back(i);
    ListExtention::Shuffle(indices);
    s_cnt = static_cast<int>(indices.size());
    botSkins.assign(indices.begin(), indices.end());
}

int SkinsController::GetSkinIndexForBot() {
    if (botSkins.empty())
        DealBotSkins();
    if (botSkins.empty())
        return 0;
    int index = botSkins.front();
    botSkins.pop_front();
    return index;
}
