/*
 * Turns a line of JSON text into a command, runs the handler registered under its "cmd" and turns
 * the result back into one line of text. The input loop calls readLine, then handleLine, which
 * checks size and depth, parses, reorders and passes the command to handle. Refusals and
 * exceptions come back as answers with ok false, so a bad command does not end the session. The
 * frame commands share one loop that can stop early.
 */
#include "app/ControlProtocol.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

using json = nlohmann::ordered_json;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxRunSeconds = 24 * 3600;
// Frames run between two looks at the stop check.
constexpr int kFramesBetweenStopChecks = 30;

// The ordered copy of a parsed value. The source's object keys are unique and
// sorted, so they are appended without the ordered map's search per key.
json toOrdered(const nlohmann::json& value) {
    if (value.is_object()) {
        json out = json::object();
        // ordered_map derives from std::vector, and this cast reaches the vector's own
        // emplace_back. Duplicate keys would not be noticed here, so the source must already have
        // unique ones.
        auto& members =
            static_cast<std::vector<std::pair<const std::string, json>>&>(out.get_ref<json::object_t&>());
        members.reserve(value.size());
        for (const auto& [key, member] : value.items())
            members.emplace_back(key, toOrdered(member));
        return out;
    }
    if (value.is_array()) {
        json out = json::array();
        auto& items = out.get_ref<json::array_t&>();
        items.reserve(value.size());
        for (const auto& item : value)
            items.push_back(toOrdered(item));
        return out;
    }
    return json(value);
}

// Indent -1 keeps the answer free of line breaks, as one answer per line requires. With the
// default strict handler, dump would throw on bytes that are not UTF-8.
std::string answerText(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace

// The ok key is written first so that it leads the answer. An "ok" inside extra would overwrite
// it.
json ControlProtocol::ok(json extra) {
    json out = json::object();
    out["ok"] = true;
    for (auto& [k, v] : extra.items())
        out[k] = v;
    return out;
}

json ControlProtocol::fail(const std::string& error) {
    return json{{"ok", false}, {"error", error}};
}

// The handlers that capture this need the object to stay at its address for as long as they can be
// called.
ControlProtocol::ControlProtocol(engine::World& world) : world_(world) {
    handlers_["run"] = [this](const json& c) {
        if (!c.contains("seconds") || !c["seconds"].is_number())
            return fail("run needs a number of seconds");
        double s = c["seconds"].get<double>();
        if (!std::isfinite(s) || s < 0 || s > kMaxRunSeconds)
            return fail("seconds out of range");
        // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives 0.
        // The range check above caps the count at 5184000, which fits an int.
        int frames = runFramesUnlessStopped(static_cast<int>(std::llround(s / kFrame)));
        return ok({{"frames", frames}});
    };
    handlers_["frames"] = [this](const json& c) {
        if (!c.contains("count") || !c["count"].is_number_integer())
            return fail("frames needs an integer count");
        // An unsigned value of 2^63 or more turns negative in this conversion, so the check below
        // refuses it too.
        long long n = c["count"].get<long long>();
        if (n < 0 || n > static_cast<long long>(kMaxRunSeconds * 60))
            return fail("count out of range");
        return ok({{"frames", runFramesUnlessStopped(static_cast<int>(n))}});
    };
    handlers_["store"] = [](const json& c) {
        if (!c.contains("key") || !c["key"].is_string())
            return fail("store needs a key");
        std::string key = c["key"].get<std::string>();
        engine::Store& store = engine::Store::shared();
        std::string type = store.typeOf(key);
        // A key without a type is not an error: the answer is ok with null for both fields.
        if (type.empty())
            return ok({{"value", nullptr}, {"type", nullptr}});
        json value;
        if (type == "int")
            value = store.getInt(key);
        else if (type == "float")
            value = json::parse(engine::toJsonNumber(store.getFloat(key)));
        else
            value = store.getString(key);
        return ok({{"value", value}, {"type", type}});
    };
    handlers_["log"] = [](const json&) {
        json entries = json::array();
        for (const auto& e : engine::Log::takeProblems())
            entries.push_back(
                {{"level", engine::toString(e.level)}, {"message", e.message}, {"context", e.contextName}});
        return ok({{"entries", entries}});
    };
    handlers_["pause"] = [this](const json& c) {
        if (!c.contains("on") || !c["on"].is_boolean())
            return fail("pause needs on: true or false");
        world_.setApplicationPaused(c["on"].get<bool>());
        return ok();
    };
    handlers_["quit"] = [this](const json&) {
        // Only raises the flag, so this command still gets its answer; the owner of the loop reads
        // quitRequested afterwards.
        quit_ = true;
        return ok();
    };
}

json ControlProtocol::handle(const json& command) {
    if (!command.is_object())
        return fail("a command is a JSON object");
    if (!command.contains("cmd") || !command["cmd"].is_string())
        return fail("missing cmd");
    std::string name = command["cmd"].get<std::string>();
    auto it = handlers_.find(name);
    if (it == handlers_.end())
        return fail("unknown cmd: " + name);
    // Exceptions derived from std::exception, such as a JSON type error in a handler, become an
    // answer. Others pass through to handleLine, which catches them.
    try {
        return it->second(command);
    } catch (const std::exception& e) {
        return fail(std::string("bad arguments: ") + e.what());
    }
}

// Returns the frames really run. A request for 70 runs as 30, 30 and 10, with the stop check asked
// before each block; a stop at the third look returns 60.
int ControlProtocol::runFramesUnlessStopped(int frames) {
    int done = 0;
    while (done < frames) {
        if (stopCheck_ && stopCheck_())
            break;
        const int step = std::min(kFramesBetweenStopChecks, frames - done);
        world_.runFrames(step, kFrame);
        done += step;
    }
    return done;
}

std::string ControlProtocol::tooLongAnswer() {
    return answerText(fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes"));
}

std::string ControlProtocol::handleLine(const std::string& line) {
    try {
        if (line.size() > kMaxLineBytes)
            return tooLongAnswer();
        // Must come before the parse and toOrdered, which calls itself once per level: the limit
        // bounds that recursion.
        if (engine::nestingDepth(line, kMaxDepth) > kMaxDepth)
            return answerText(fail("nested deeper than " + std::to_string(kMaxDepth) + " levels"));
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded())
            return answerText(fail("not a JSON line"));
        return answerText(handle(toOrdered(parsed)));
    } catch (const std::exception& e) {
        return answerText(fail(std::string("cannot answer: ") + e.what()));
    } catch (...) {
        return answerText(fail("cannot answer"));
    }
}

bool ControlProtocol::readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || !buffer)
        return false;
    bool readAnything = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly bypasses the stream's own state, so the end is marked by
            // hand and the next call returns false. A last line without a newline still counts as
            // a line.
            in.setstate(std::ios::eofbit);
            return readAnything;
        }
        readAnything = true;
        if (c == '\n')
            return true;
        // An overlong line is cut to exactly kMaxLineBytes, which handleLine would accept by size.
        // The caller must therefore look at tooLong and send tooLongAnswer instead.
        if (line.size() < kMaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}
