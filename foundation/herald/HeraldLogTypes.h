#pragma once
// What a bus log line reports, and its severity.
#include <string>

namespace Kelp::Herald::Core {

enum class ELogAction { Subscribe = 0, Unsubscribe = 1, Send = 2, Receive = 3 };
enum class ELogType { Done = 0, Warning = 1, Error = 2 };

// "Subscribe", "Unsubscribe", "Send", "Receive".
const char* ToString(ELogAction action);
// "Done", "Warning", "Error".
const char* ToString(ELogType type);

} // namespace Kelp::Herald::Core
