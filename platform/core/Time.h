#pragma once
// The clock of the game loop. Game time is scaled by timeScale (which may be
// 0); real time is not. All values are seconds.
namespace engine {

class Time {
public:
    // Seconds of game time since the start; inside a physics step, the time of that step.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Game seconds of the current frame; inside a physics step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    double fixedTime() const { return fixedTime_; }
    // Real seconds since the start; headless runs advance it with the frames.
    double realtimeSinceStartup() const { return realTime_; }
    long long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    bool inFixedStep() const { return inFixedStep_; }
    // Longest game time one frame may advance (a stalled frame does not run away).
    double maximumDeltaTime() const { return maximumDeltaTime_; }

private:
    friend class World;
    double time_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double fixedDeltaTime_ = 0.02;
    double fixedTime_ = 0;
    double realTime_ = 0;
    long long frameCount_ = 0;
    float timeScale_ = 1;
    bool inFixedStep_ = false;
    double maximumDeltaTime_ = 1.0 / 3.0;
};

} // namespace engine
