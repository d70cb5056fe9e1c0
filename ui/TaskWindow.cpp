/*
 * Builds the goal sentence for one window, or logs a warning and changes nothing when no text is
 * set.
 */
#include "ui/TaskWindow.h"

#include "platform/services/Log.h"
#include "platform/ui/Text.h"

void TaskWindow::FillWindow(const std::string& doDask, const std::string& amount,
                            const std::string& objectName) {
    if (!doTaskText) {
        engine::Log::warning("TaskWindow: no text to fill", this);
        return;
    }
    // "Grow UP", "3" and "times" give "Grow UP 3 times".
    if (windowTaskType == eTaskType::killAll)
        doTaskText->text = kStayAlive;
    else
        doTaskText->text = doDask + " " + amount + " " + objectName;
}
