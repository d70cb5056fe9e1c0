/*
 * Sound and music requests share one capped queue of names, then go on to the output; draining the
 * queue leaves the current music name alone, so asking for it again still does nothing.
 */
#include "platform/audio/SoundCues.h"

namespace engine {

SoundCues& SoundCues::shared() {
    static SoundCues cues;
    return cues;
}

void SoundCues::play(std::string_view name, float pitch) {
    if (name.empty())
        return;
    started_.emplace_back(name);
    while (started_.size() > kMaxKept)
        started_.pop_front();
    if (output_)
        output_->start(std::string(name), pitch);
}

void SoundCues::playMusic(std::string_view name) {
    if (music_ == name)
        return;
    music_ = std::string(name);
    if (!music_.empty()) {
        started_.push_back(music_);
        while (started_.size() > kMaxKept)
            started_.pop_front();
    }
    if (output_)
        output_->music(music_);
}

std::vector<std::string> SoundCues::takeStarted() {
    std::vector<std::string> out(started_.begin(), started_.end());
    started_.clear();
    return out;
}

// The output stays set and gets no call; playMusic() with the earlier name then counts as a new
// request.
void SoundCues::reset() {
    started_.clear();
    music_.clear();
}

} // namespace engine
