#pragma once
// A clock showing the device's local time, as a phone's status bar does:
// "hh:mm" on the 12-hour clock (12:05 for five past midnight, 12:00 at noon,
// 11:59 a minute before midnight) and the morning or afternoon designator in
// a second text. The texts are written at the first frame and again in the
// first frame whose device minute differs from the one shown. The time comes
// from the platform's device clock (engine::DeviceClock), never game time.
#include <string>

#include "foundation/DateTime.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
struct LocalClockTime;
} // namespace engine

class ClockTime : public engine::Component {
public:
    // ---- editor values ----
    engine::Text* timeText = nullptr;
    engine::Text* designatorText = nullptr;

    // ---- run time ----
    // The time shown, and the time read this frame (local date-times).
    Kelp::DateTime lastTime;
    Kelp::DateTime currentTime;

    // "hh:mm" on the 12-hour clock.
    static std::string FormatTime(const Kelp::DateTime& time);
    // The device's designator for that time of day.
    static std::string FormatDesignator(const Kelp::DateTime& time);

    void Start() override;
    void Update() override;

private:
    static Kelp::DateTime Now();
    void WriteTexts();
};
