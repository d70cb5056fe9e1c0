#pragma once
// One tile of the skins shop: the skin's picture, a caption, and one marker
// per state (worn, locked, unlockable by an advertisement). A locked tile
// cannot be pressed; an owned one without a marker can.
//
// The tile answers to the click name "UISkinItem:<skin name>" ("UISkinItem:cat").
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "ui/SkinData.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class UISkinItem : public engine::Component, public engine::ClickNamed {
public:
    using ClickCallback = std::function<void(UISkinItem&)>;

    // ---- set by the tile's template ----
    engine::Image* view = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* selected = nullptr;
    engine::GameObject* locked = nullptr;
    engine::GameObject* availible = nullptr;
    engine::Button* button = nullptr;

    bool isInited = false;

    // Once only: shows the skin and its caption, sets the state, and makes a
    // press of the button call clickCallback with this tile.
    void Init(const SkinData& data, const std::string& caption, ESkinItemState state,
              ClickCallback clickCallback);

    ESkinItemState State() const { return state; }
    // Shows the marker of the state and makes the tile pressable unless it is
    // locked. Writing the state a set-up tile already has does nothing.
    void setState(ESkinItemState value);

    const SkinData& Data() const { return data_; }
    void setData(const SkinData& value) { data_ = value; }

    std::string clickName() const override;

private:
    void UpdateView();

    ESkinItemState state = ESkinItemState::Locked;
    SkinData data_;
};
