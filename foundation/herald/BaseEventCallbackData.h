#pragma once
// What a subscription calls when its event arrives.
#include "foundation/herald/HeraldParam.h"

namespace engine {
class Component;
}

namespace Kelp::Herald::Core {

class BaseEventCallbackData {
public:
    virtual ~BaseEventCallbackData() = default;
    virtual void Call(engine::Component* sender, const HeraldParam& param) = 0;
};

} // namespace Kelp::Herald::Core
