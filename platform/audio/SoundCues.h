#pragma once
// The program's sound requests by name. play() keeps the name (takeStarted()
// hands the names over, oldest first, for the control protocol) and passes
// the request to the output when one is set; without an output (headless
// runs, tests) the names are all there is. Nothing here touches game state,
// the store or the random sequence, so sounds cannot change a match.
//
// Pitch is a playback rate: 1 plays the sound as synthesized, 2 an octave up
// (and half as long). Names are those of SoundBank.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void start(const std::string& name, float pitch) = 0;
    // The music loop to play from now on; empty: none.
    virtual void music(const std::string& name) = 0;
};

class SoundCues {
public:
    // At most this many names wait for takeStarted(); older ones go first.
    static constexpr size_t kMaxKept = 256;

    static SoundCues& shared();

    void play(std::string_view name, float pitch = 1.f);
    // Switches the music loop; a request for the loop already playing does
    // nothing (and is not kept again). Empty stops the music.
    void playMusic(std::string_view name);
    const std::string& currentMusic() const { return music_; }

    // The names started since the previous call.
    std::vector<std::string> takeStarted();

    // The output (the caller keeps ownership; nullptr: none).
    void setOutput(SoundOutput* output) { output_ = output; }
    // Forgets the kept names and the music (a new program run, a test).
    void reset();

private:
    std::deque<std::string> started_;
    std::string music_;
    SoundOutput* output_ = nullptr;
};

} // namespace engine
