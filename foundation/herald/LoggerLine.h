#pragma once
// One line of the bus log. Its text is
//   HERALD: [<object name>:<class>] [<action>:<type>] ["<event name>"] <description>
// where object and class are those of Component (the subscriber, or the
// sender of a Send line). The time is not part of the text.
#include <string>

#include "foundation/DateTime.h"
#include "foundation/herald/HeraldLogTypes.h"
#include "platform/core/Component.h"

namespace Kelp::Herald::Core {

class LoggerLine {
public:
    // Time is the local time now.
    LoggerLine(ELogAction action, ELogType type, engine::Component* component, std::string eventName,
               std::string description);

    // The same line with a fresh Time.
    LoggerLine GetCopy() const;
    std::string ToString() const;

    engine::Ref<engine::Component> Component;
    std::string EventName;
    std::string Description;
    ELogAction Action = ELogAction::Subscribe;
    ELogType Type = ELogType::Done;
    DateTime Time;
};

} // namespace Kelp::Herald::Core
