/*
 * Runs the wrapped callback before logging, so lines from sends made inside it come first.
 */
#include "foundation/herald/EventLogCallbackData.h"

namespace Kelp::Herald::Core {

void EventLogCallbackData::Call(engine::Component* sender, const HeraldParam& param) {
    if (root)
        root->Call(sender, param);
    if (logCallback)
        logCallback(logLine.GetCopy());
}

} // namespace Kelp::Herald::Core
