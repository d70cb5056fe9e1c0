#pragma once
// Short vibration pulses. The game plays them through Haptics::current(); by
// default that is a device that does nothing (the desktop has no motor).
// Tests install a RecordingHaptics (RecordingHaptics.h).
namespace engine {

enum class HapticPulse { Light, Medium, Success, Failure };

const char* toString(HapticPulse pulse);

class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void play(HapticPulse pulse) = 0;
    void light() { play(HapticPulse::Light); }
    void medium() { play(HapticPulse::Medium); }
    void success() { play(HapticPulse::Success); }
    void failure() { play(HapticPulse::Failure); }

    // The installed device, or the silent one.
    static Haptics& current();
    // Installs a device (nullptr: back to the silent one). The caller keeps
    // ownership and must uninstall it before it goes away.
    static void setCurrent(Haptics* device);
};

class NullHaptics : public Haptics {
public:
    static NullHaptics& shared();
    void play(HapticPulse) override {}
};

} // namespace engine
