#pragma once
// The callback of a typed subscription. Call passes the parameter as a T:
// to the semi callback, then with the sender to the full callback. A missing
// parameter arrives as nullptr; a parameter of another type arrives as
// nullptr too, with a warning.
#include "foundation/ShortClassName.h"
#include "foundation/herald/BaseEventCallbackData.h"
#include "foundation/herald/HeraldCallbacks.h"
#include "platform/core/Component.h"
#include "platform/services/Log.h"

namespace Kelp::Herald::Core {

template <class T> class EventTypedCallbackData : public BaseEventCallbackData {
public:
    explicit EventTypedCallbackData(HeraldSemiTypedCallback<T> callback)
        : semiCallback(std::move(callback)) {}
    explicit EventTypedCallbackData(HeraldFullTypedCallback<T> callback)
        : fullCallback(std::move(callback)) {}
    EventTypedCallbackData(const EventTypedCallbackData& other) = default;

    void Call(engine::Component* sender, const HeraldParam& param) override {
        const T* typed = param.template As<T>();
        if (!typed && param.HasValue())
            engine::Log::warning("HERALD: a callback taking " + shortClassName<T>() + " was sent a " +
                                     shortClassName(param.Type()) + " parameter and receives none",
                                 sender);
        if (semiCallback)
            semiCallback(typed);
        if (fullCallback)
            fullCallback(sender, typed);
    }

    HeraldSemiTypedCallback<T> semiCallback;
    HeraldFullTypedCallback<T> fullCallback;
};

} // namespace Kelp::Herald::Core
