#pragma once
// The headless control protocol: one JSON object per line in, one per line
// out, answered in order. See the README for the commands.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

class ControlProtocol {
public:
    using Handler = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& command)>;

    explicit ControlProtocol(engine::World& world);

    // Answers one line; never throws. A malformed line gets an error answer.
    std::string handleLine(const std::string& line);
    nlohmann::ordered_json handle(const nlohmann::ordered_json& command);

    // Adds or replaces a command ("cmd" value).
    void setHandler(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    bool quitRequested() const { return quit_; }

    static nlohmann::ordered_json ok(nlohmann::ordered_json extra = nlohmann::ordered_json::object());
    static nlohmann::ordered_json fail(const std::string& error);

private:
    engine::World& world_;
    std::map<std::string, Handler> handlers_;
    bool quit_ = false;
};
