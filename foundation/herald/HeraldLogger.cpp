/*
 * Writes bus activity to the engine log when logging is on. Subscribing logs a line and also wraps
 * the callback, and the wrapper later calls back into Log for each delivery. Sends and
 * unsubscriptions are logged directly.
 */
#include "foundation/herald/HeraldLogger.h"

#include "foundation/herald/EventLogCallbackData.h"
#include "foundation/herald/HeraldSettings.h"
#include "platform/services/Log.h"

namespace Kelp::Herald::Core {

std::shared_ptr<HeraldLogger> HeraldLogger::GetLogger() {
    if (!logger) {
        // Without a settings object the logger is made with logging off, and stays so until
        // ResetLogger drops it.
        const HeraldSettings* settings = HeraldSettings::Instance();
        logger = std::make_shared<HeraldLogger>(settings && settings->IsLogging());
    }
    return logger;
}

void HeraldLogger::ResetLogger() {
    logger.reset();
}

void HeraldLogger::Log(const LoggerLine& line) const {
    if (!isLogging)
        return;
    const engine::Component* context = line.Component.get();
    // The line's severity chooses the engine log level; the component may be null and then gives
    // no context.
    switch (line.Type) {
    case ELogType::Done:
        engine::Log::info(line.ToString(), context);
        break;
    case ELogType::Warning:
        engine::Log::warning(line.ToString(), context);
        break;
    case ELogType::Error:
        engine::Log::error(line.ToString(), context);
        break;
    }
}

std::shared_ptr<BaseEventCallbackData>
HeraldLogger::LogSubscribe(engine::Component* listener, std::shared_ptr<BaseEventCallbackData> callbackData,
                           const std::string& eventName, bool disableReceive) {
    if (!isLogging)
        return callbackData;
    // With disableReceive set, the detail text becomes "[DISABLE-RECEIVE:TRUE]".
    Log(LoggerLine(ELogAction::Subscribe, ELogType::Done, listener, eventName,
                   std::string("[DISABLE-RECEIVE:") + (disableReceive ? "TRUE" : "FALSE") + "]"));
    // Built once as a template; the wrapper logs a copy of it for each delivery.
    LoggerLine receiveLine(ELogAction::Receive, ELogType::Done, listener, eventName, "");
    // The wrapper owns a share of the logger, so it can still log after ResetLogger.
    // shared_from_this requires that the logger is itself held by a shared_ptr, as GetLogger
    // ensures; on a plain local object it would throw.
    std::shared_ptr<const HeraldLogger> self = shared_from_this();
    return std::make_shared<EventLogCallbackData>([self](const LoggerLine& line) { self->Log(line); },
                                                  std::move(callbackData), std::move(receiveLine));
}

void HeraldLogger::LogUnsubscribe(engine::Component* listener, const std::shared_ptr<BaseEventCallbackData>&,
                                  const std::string& eventName) {
    if (!isLogging)
        return;
    Log(LoggerLine(ELogAction::Unsubscribe, ELogType::Done, listener, eventName, ""));
}

void HeraldLogger::LogSend(const std::string& eventName, engine::Component* sender,
                           const HeraldParam& param) {
    if (!isLogging || !sender)
        return;
    // The parentheses are needed because + binds tighter than ?:. An event without a value gives
    // "[PARAM:NULL]".
    Log(LoggerLine(ELogAction::Send, ELogType::Done, sender, eventName,
                   "[PARAM:" + (param.HasValue() ? param.ToString() : std::string("NULL")) + "]"));
}

} // namespace Kelp::Herald::Core
