/*
 * Forwards the event name to the bus with this component as sender.
 */
#include "foundation/herald/HeraldSender.h"

#include "foundation/herald/HeraldEngineExtension.h"

namespace Kelp::Herald {

void HeraldSender::Send(const std::string& eventName) {
    HeraldEngineExtension::OnEvent(this, eventName);
}

} // namespace Kelp::Herald
