#include "app/ControlProtocol.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

using json = nlohmann::ordered_json;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxRunSeconds = 24 * 3600;
} // namespace

json ControlProtocol::ok(json extra) {
    json out = json::object();
    out["ok"] = true;
    for (auto& [k, v] : extra.items()) out[k] = v;
    return out;
}

json ControlProtocol::fail(const std::string& error) { return json{{"ok", false}, {"error", error}}; }

ControlProtocol::ControlProtocol(engine::World& world) : world_(world) {
    handlers_["run"] = [this](const json& c) {
        if (!c.contains("seconds") || !c["seconds"].is_number()) return fail("run needs a number of seconds");
        double s = c["seconds"].get<double>();
        if (!std::isfinite(s) || s < 0 || s > kMaxRunSeconds) return fail("seconds out of range");
        int frames = static_cast<int>(std::llround(s / kFrame));
        world_.runFrames(frames, kFrame);
        return ok({{"frames", frames}});
    };
    handlers_["frames"] = [this](const json& c) {
        if (!c.contains("count") || !c["count"].is_number_integer()) return fail("frames needs an integer count");
        long long n = c["count"].get<long long>();
        if (n < 0 || n > static_cast<long long>(kMaxRunSeconds * 60)) return fail("count out of range");
        world_.runFrames(static_cast<int>(n), kFrame);
        return ok({{"frames", n}});
    };
    handlers_["store"] = [](const json& c) {
        if (!c.contains("key") || !c["key"].is_string()) return fail("store needs a key");
        std::string key = c["key"].get<std::string>();
        engine::Store& store = engine::Store::shared();
        std::string type = store.typeOf(key);
        if (type.empty()) return ok({{"value", nullptr}, {"type", nullptr}});
        json value;
        if (type == "int") value = store.getInt(key);
        else if (type == "float") value = json::parse(engine::toJsonNumber(store.getFloat(key)));
        else value = store.getString(key);
        return ok({{"value", value}, {"type", type}});
    };
    handlers_["log"] = [](const json&) {
        json entries = json::array();
        for (const auto& e : engine::Log::takeProblems())
            entries.push_back({{"level", engine::toString(e.level)}, {"message", e.message}, {"context", e.contextName}});
        return ok({{"entries", entries}});
    };
    handlers_["pause"] = [this](const json& c) {
        if (!c.contains("on") || !c["on"].is_boolean()) return fail("pause needs on: true or false");
        world_.setApplicationPaused(c["on"].get<bool>());
        return ok();
    };
    handlers_["quit"] = [this](const json&) {
        quit_ = true;
        return ok();
    };
}

json ControlProtocol::handle(const json& command) {
    if (!command.is_object()) return fail("a command is a JSON object");
    if (!command.contains("cmd") || !command["cmd"].is_string()) return fail("missing cmd");
    std::string name = command["cmd"].get<std::string>();
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return fail("unknown cmd: " + name);
    try {
        return it->second(command);
    } catch (const std::exception& e) {
        return fail(std::string("bad arguments: ") + e.what());
    }
}

std::string ControlProtocol::handleLine(const std::string& line) {
    json command = json::parse(line, nullptr, false);
    if (command.is_discarded()) return fail("not a JSON line").dump();
    return handle(command).dump();
}
