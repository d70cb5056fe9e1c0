#pragma once
// Sends a named event with itself as sender and no parameter; bound to
// interface controls or animation events by content.
#include <string>

#include "platform/core/Component.h"

namespace Kelp::Herald {

class HeraldSender : public engine::Component {
public:
    void Send(const std::string& eventName);
};

} // namespace Kelp::Herald
