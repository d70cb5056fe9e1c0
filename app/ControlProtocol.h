#pragma once
// The headless control protocol: one JSON object per line in, one per line
// out, answered in order. See the README for the commands.
//
// A line longer than kMaxLineBytes, or nested deeper than kMaxDepth, is
// refused with an error answer without being parsed; parsing a line takes
// time in proportion to its length (the keys of a command object are
// looked up in a sorted map, never one by one). Every answer is valid UTF-8:
// bytes that are not (a stored string, a log line) are replaced by U+FFFD.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

class ControlProtocol {
public:
    using Handler = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& command)>;

    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    static constexpr int kMaxDepth = 64;

    explicit ControlProtocol(engine::World& world);

    // Answers one line; never throws. A malformed line gets an error answer.
    std::string handleLine(const std::string& line);
    // Reads one line of at most kMaxLineBytes (without its newline); the rest
    // of a longer line is read and dropped, *tooLong set. False at the end of
    // the input (or when a signal interrupted the read).
    static bool readLine(std::istream& in, std::string& line, bool& tooLong);
    // The answer to a line that readLine found too long.
    static std::string tooLongAnswer();
    // Asked between frames of `run` and `frames`: when it says stop, the
    // command ends early (answering the frames run) so that a signal is
    // honoured within a fraction of a second.
    void setStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }
    nlohmann::ordered_json handle(const nlohmann::ordered_json& command);

    // Adds or replaces a command ("cmd" value).
    void setHandler(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    bool quitRequested() const { return quit_; }

    static nlohmann::ordered_json ok(nlohmann::ordered_json extra = nlohmann::ordered_json::object());
    static nlohmann::ordered_json fail(const std::string& error);

private:
    engine::World& world_;
    int runFramesUnlessStopped(int frames);

    std::map<std::string, Handler> handlers_;
    std::function<bool()> stopCheck_;
    bool quit_ = false;
};
