#pragma once
// One object of a skin preview: it belongs to the skin `target`, and the
// preview shows it while that skin is on display. A skin may have several.
#include "actors/SkinsController.h"
#include "platform/core/Component.h"

class UISkinPreviewItem : public engine::Component {
public:
    SkinsController::eSkinName target = SkinsController::eSkinName::defaultColored;
    SkinsController::eSkinName Target() const { return target; }
};
