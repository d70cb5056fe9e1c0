#pragma once
// A large preview of one skin: the preview objects (UISkinPreviewItem
// children) of the skin on display are shown, every other skin's are hidden,
// and the label shows the skin's name. Used by the skins shop and the unlock
// offer window.
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/SkinData.h"

class UISkinPreviewItem;

namespace engine {
class Text;
}

class UISkinPreview : public engine::Component {
public:
    engine::Text* label = nullptr;
    // The preview objects of each skin, in child order.
    std::map<SkinsController::eSkinName, std::vector<engine::Ref<UISkinPreviewItem>>> items;
    SkinsController::eSkinName selected = SkinsController::eSkinName::defaultColored;
    bool isInited = false;

    // Collects the preview objects (inactive ones too) and hides them; once.
    void Init();
    // Shows the skin's objects (a skin without any only changes the label).
    void UpdatePreview(const SkinData& skin);
};
