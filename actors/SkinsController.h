#pragma once
// The skin the player wears, stored under "PlayerSkinIndex", announced when it
// changes, and the deal of skin indices to the bots: each deal holds every
// skin index except 0 (the plain coloured look) and the player's own, in a
// shuffled order, so bots of one deal never share a skin.
#include <deque>

#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SkinsController : public engine::Component {
public:
    // The skins; the value is the skin index actors use (0: the plain coloured look).
    enum class eSkinName : int {
        defaultColored = 0,
        cat = 1,
        creature = 2,
        icecream = 3,
        scaryface = 4,
        rabbit = 5,
        pigeon = 6,
        vampire = 7,
        hotdog = 8,
        cloud = 9,
        skull = 10,
    };
    static constexpr int kSkinNameCount = 11;
    static constexpr const char* kPlayerSkinKey = "PlayerSkinIndex";

    // The controller of the loaded level.
    static inline engine::Ref<SkinsController> Instance;

    // Number of skin indices that exist, counting index 0 (set by the scene).
    int totalSkinsAmount = kSkinNameCount;
    // The skin the player wears. A stored value outside the skin range is kept
    // as it is; the actor side reports it.
    eSkinName playerSkin = eSkinName::defaultColored;
    // Raised with the new index after the player's skin changed.
    Kelp::Notification<int> onPlayerSkinChanged;
    // Skin indices still to be dealt to bots, front first.
    std::deque<int> botSkins;
    // How many indices the last deal held.
    int s_cnt = 0;

    int playerSkinIndex() const { return static_cast<int>(playerSkin); }
    // Changes the worn skin: stores it, deals the bots afresh, announces it
    // and flushes the store. Writing the current skin does nothing.
    void setPlayerSkinIndex(int value);

    // The next skin for a bot; a used-up deal is dealt again first. When no
    // index is left to deal (no skins besides 0 and the player's), 0.
    int GetSkinIndexForBot();

    void Awake() override;

private:
    void DealBotSkins();
};
