#pragma once
// The logging wrapper of a subscription's callback: calls the wrapped
// callback, then logs a copy of the receive line (so the line follows the
// subscriber's callback and carries the time of delivery).
#include <functional>
#include <memory>

#include "foundation/herald/BaseEventCallbackData.h"
#include "foundation/herald/LoggerLine.h"

namespace Kelp::Herald::Core {

class EventLogCallbackData : public BaseEventCallbackData {
public:
    EventLogCallbackData(std::function<void(const LoggerLine&)> logCallback,
                         std::shared_ptr<BaseEventCallbackData> root, LoggerLine logLine)
        : logCallback(std::move(logCallback)), root(std::move(root)), logLine(std::move(logLine)) {}

    void Call(engine::Component* sender, const HeraldParam& param) override;

    std::function<void(const LoggerLine&)> logCallback;
    std::shared_ptr<BaseEventCallbackData> root;
    LoggerLine logLine;
};

} // namespace Kelp::Herald::Core
