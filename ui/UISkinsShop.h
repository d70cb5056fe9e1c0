#pragma once
// The skins shop: one tile per skin of `skins`, which ones are locked,
// reachable, owned and worn. Pressing an owned tile puts the skin on;
// pressing a reachable one asks for a rewarded advertisement
// ("ad_rewarded_skin_shop", shown by the analytics bridge through
// skinOpenAction) that unlocks and puts it on. One more skin becomes
// reachable every openEachLvl levels: the skin at list index id once
// CurrentLevel >= id * openEachLvl.
//
// Ownership is kept in "SS_DATA": one digit (an ESkinItemState) per list
// entry, in list order. The shop is built active in every level scene: at
// its first frame it reads the string, builds its tiles, puts the stored
// selection on the player, and hides itself until the menu shows it; the win
// screen's unlock display then asks it for GetNextSkin() and OpenSkin().
//
// Every change of the string is saved and flushed at once, like the worn
// skin: a skin won by watching an advertisement is not lost to a killed app.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/Notification.h"
#include "foundation/keepsake/PrefsString.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "ui/SkinData.h"

class UISkinItem;
class UISkinPreview;

namespace engine {
class Button;
class GameObject;
} // namespace engine

class UISkinsShop : public engine::Component {
public:
    static constexpr const char* kDataKey = "SS_DATA";
    static constexpr const char* kRewardedPlacement = "ad_rewarded_skin_shop";

    using RewardCallbackType = std::function<void(bool)>;
    // (skin label, result handler): unlock a skin by a rewarded advertisement.
    static inline Kelp::Notification<std::string, RewardCallbackType> skinOpenAction;

    // ---- set by the scene's content ----
    // Builds one tile (an object with a UISkinItem); copied once per skin.
    engine::Template itemTemplate;
    // Where the tiles go.
    engine::GameObject* itemParent = nullptr;
    // The shop screen's BACK button (Esc presses it, see BackKey).
    engine::Button* closeButton = nullptr;
    // Levels per newly reachable skin; positive (a value below 1 counts as 1, with a warning).
    int openEachLvl = 5;
    // The skins in display order, which is the order of the "SS_DATA" digits.
    std::vector<SkinData> skins;

    // Found among the shop's children at its first frame.
    UISkinPreview* preview = nullptr;
    engine::Ref<UISkinItem> selectedItem;
    int lvlShift = 1;
    // How many list entries level progress has reached (set at the first frame).
    int openedCount = 0;
    // The tiles, in list order.
    std::vector<engine::Ref<UISkinItem>> items;
    // The ownership string, registered so every scene's shop shares one value.
    std::shared_ptr<Kelp::Keepsake::PrefsString> data =
        Kelp::Keepsake::PrefsString::Create(kDataKey, "", true);
    // The skin waiting for the result of a shop advertisement.
    bool hasOpenTarget = false;
    SkinData openTarget;
    // At least one tile was promoted from Locked to Availible at this start.
    bool oneOrMoreIsAvailable = false;

    // The player-facing level number minus lvlShift: the levels before this one.
    int CurrentLevel() const;

    void Start() override;

    void ItemClickCallback(UISkinItem& item);
    void RewardCallback(bool result);
    // Marks the skin owned; with updateSelection it is also put on. A skin
    // that is not in `skins` is skipped with a warning.
    void OpenSkin(const SkinData& skin, bool updateSelection);

    struct NextSkin {
        bool found = false; // false: every skin of the list is already reachable
        SkinData skin;
        int fromPercent = 0;
        int toPercent = 0;
    };
    // The next skin level progress will reach, and the progress toward it
    // before and after the current level, in whole percents. At the last
    // level of a block toPercent may come out as 99 (two truncations).
    NextSkin GetNextSkin() const;

    // The tile of a skin, or nullptr.
    UISkinItem* ItemFor(SkinsController::eSkinName skin) const;

    // ---- the ownership string ----
    void InitData();
    // Rewrites the whole string from the tiles' states.
    void UpdateData();
    // Replaces the digit at id.
    void UpdateData(int id, ESkinItemState to);
    // Locked past the end of the string (and, with a warning, for a character
    // that is not a state digit).
    ESkinItemState GetState(int id) const;
    // The lowest index whose digit is Selected; 0 when there is none.
    int GetSelected() const;
    static std::string ReplaceAtIndex(const std::string& word, int i, char value);

private:
    int EachLevels() const;
    void SaveData();
};
