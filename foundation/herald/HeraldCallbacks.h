#pragma once
// The five kinds of callback a component can subscribe to a bus event with.
// The typed kinds receive the parameter as a pointer to T: nullptr when the
// event was sent without a parameter or (with a warning) with a parameter
// of another type.
#include <functional>

#include "foundation/herald/HeraldParam.h"

namespace engine {
class Component;
}

namespace Kelp::Herald {

using HeraldEmptyCallback = std::function<void()>;
using HeraldSemiCallback = std::function<void(engine::Component* sender)>;
using HeraldFullCallback = std::function<void(engine::Component* sender, const HeraldParam& param)>;
template <class T> using HeraldSemiTypedCallback = std::function<void(const T* param)>;
template <class T>
using HeraldFullTypedCallback = std::function<void(engine::Component* sender, const T* param)>;

} // namespace Kelp::Herald
