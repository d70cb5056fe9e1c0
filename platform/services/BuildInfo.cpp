/*
 * Appends the commit to the project version only when one is known, so the text never ends in
 * empty brackets.
 */
#include "platform/services/BuildInfo.h"

namespace engine {

std::string BuildInfo::describe() {
    std::string text = version();
    const std::string commit = gitCommit();
    if (!commit.empty())
        text += " (git " + commit + ")";
    return text;
}

} // namespace engine
