/*
 * Captures one bus action with its time and formats it as log text on request.
 */
#include "foundation/herald/LoggerLine.h"

#include "foundation/ShortClassName.h"

namespace Kelp::Herald::Core {

LoggerLine::LoggerLine(ELogAction action, ELogType type, engine::Component* component, std::string eventName,
                       std::string description)
    : Component(component), EventName(std::move(eventName)), Description(std::move(description)),
      Action(action), Type(type), Time(DateTime::Now()) {}

LoggerLine LoggerLine::GetCopy() const {
    return LoggerLine(Action, Type, Component.get(), EventName, Description);
}

std::string LoggerLine::ToString() const {
    // Names are looked up at each call rather than stored, so a line without a component prints
    // [NULL:NULL].
    const engine::Component* component = Component.get();
    std::string objectName = component ? component->gameObject().name() : "NULL";
    std::string className = component ? shortClassName(typeid(*component)) : "NULL";
    // The Core:: prefix is required: inside this member, plain ToString would find the class's own
    // method, which takes no argument.
    return "HERALD: [" + objectName + ":" + className + "] [" + Core::ToString(Action) + ":" +
           Core::ToString(Type) + "] [\"" + EventName + "\"] " + Description;
}

} // namespace Kelp::Herald::Core
