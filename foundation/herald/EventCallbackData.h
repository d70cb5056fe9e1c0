#pragma once
// The callback of an untyped subscription: an empty, a semi or a full
// callback (whichever it was made from). Call invokes, in this order, the
// empty one with nothing, the semi one with the sender and the full one
// with sender and parameter, skipping those that are missing.
#include "foundation/herald/BaseEventCallbackData.h"
#include "foundation/herald/HeraldCallbacks.h"

namespace Kelp::Herald::Core {

class EventCallbackData : public BaseEventCallbackData {
public:
    explicit EventCallbackData(HeraldEmptyCallback callback) : emptyCallback(std::move(callback)) {}
    explicit EventCallbackData(HeraldSemiCallback callback) : semiCallback(std::move(callback)) {}
    explicit EventCallbackData(HeraldFullCallback callback) : fullCallback(std::move(callback)) {}
    EventCallbackData(const EventCallbackData& other) = default;

    void Call(engine::Component* sender, const HeraldParam& param) override;

    HeraldEmptyCallback emptyCallback;
    HeraldSemiCallback semiCallback;
    HeraldFullCallback fullCallback;
};

} // namespace Kelp::Herald::Core
