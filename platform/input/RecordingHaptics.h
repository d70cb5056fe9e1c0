#pragma once
// Haptics for tests: keeps every pulse played. While it lives it is the
// current device; it puts the previous one back when it goes.
#include <algorithm>
#include <vector>

#include "platform/input/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
public:
    RecordingHaptics() : previous_(&Haptics::current()) { Haptics::setCurrent(this); }
    ~RecordingHaptics() override {
        if (&Haptics::current() == this)
            Haptics::setCurrent(previous_ == &NullHaptics::shared() ? nullptr : previous_);
    }
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void play(HapticPulse pulse) override { pulses_.push_back(pulse); }

    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    int count(HapticPulse pulse) const {
        return static_cast<int>(std::count(pulses_.begin(), pulses_.end(), pulse));
    }
    void clear() { pulses_.clear(); }

private:
    Haptics* previous_;
    std::vector<HapticPulse> pulses_;
};

} // namespace engine
