#pragma once
// The bus log: one engine log line per subscription, unsubscription, sent
// event and delivered event (LoggerLine gives the text), as information
// entries with the component as context. Switched by HeraldSettings'
// isLogging, read once when the shared logger is made and fixed from then on:
// a subscription made while logging is off writes no receive lines, one made
// while it is on keeps writing them.
#include <memory>
#include <string>

#include "foundation/herald/BaseEventCallbackData.h"
#include "foundation/herald/LoggerLine.h"

namespace Kelp::Herald::Core {

class HeraldLogger : public std::enable_shared_from_this<HeraldLogger> {
public:
    // The shared logger, made on first use.
    static std::shared_ptr<HeraldLogger> GetLogger();
    // Drops the shared logger, so that the next GetLogger() reads the settings
    // again. The game never calls it; tools and tests do.
    static void ResetLogger();

    bool IsLogging() const { return isLogging; }

    // Logs the subscription and returns the callback data the subscription
    // stores: wrapped to log each delivery when logging is on, unchanged
    // otherwise.
    std::shared_ptr<BaseEventCallbackData> LogSubscribe(engine::Component* listener,
                                                        std::shared_ptr<BaseEventCallbackData> callbackData,
                                                        const std::string& eventName, bool disableReceive);
    void LogUnsubscribe(engine::Component* listener,
                        const std::shared_ptr<BaseEventCallbackData>& callbackData,
                        const std::string& eventName);
    // A send without a sender has no component to name and writes no line.
    void LogSend(const std::string& eventName, engine::Component* sender, const HeraldParam& param);

    explicit HeraldLogger(bool logging) : isLogging(logging) {}

private:
    void Log(const LoggerLine& line) const;

    bool isLogging = false;
    static inline std::shared_ptr<HeraldLogger> logger;
};

} // namespace Kelp::Herald::Core
