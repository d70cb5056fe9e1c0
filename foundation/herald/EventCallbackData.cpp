/*
 * Delivers one event to whichever of the stored callables is set; calling an empty std::function
 * would throw std::bad_function_call.
 */
#include "foundation/herald/EventCallbackData.h"

namespace Kelp::Herald::Core {

void EventCallbackData::Call(engine::Component* sender, const HeraldParam& param) {
    if (emptyCallback)
        emptyCallback();
    if (semiCallback)
        semiCallback(sender);
    if (fullCallback)
        fullCallback(sender, param);
}

} // namespace Kelp::Herald::Core
