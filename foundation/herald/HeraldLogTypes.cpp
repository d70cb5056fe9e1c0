/*
 * Turns the log enums into fixed text; the switches have no default, so compilers can warn about
 * an enumerator without a case.
 */
#include "foundation/herald/HeraldLogTypes.h"

namespace Kelp::Herald::Core {

const char* ToString(ELogAction action) {
    switch (action) {
    case ELogAction::Subscribe:
        return "Subscribe";
    case ELogAction::Unsubscribe:
        return "Unsubscribe";
    case ELogAction::Send:
        return "Send";
    case ELogAction::Receive:
        return "Receive";
    }
    // Reached only by a value outside the enumerators, such as one cast from 7.
    return "Unknown";
}

const char* ToString(ELogType type) {
    switch (type) {
    case ELogType::Done:
        return "Done";
    case ELogType::Warning:
        return "Warning";
    case ELogType::Error:
        return "Error";
    }
    return "Unknown";
}

} // namespace Kelp::Herald::Core
