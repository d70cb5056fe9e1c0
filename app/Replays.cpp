/*
 * Records a run's starting conditions and inputs, saves a file when a level ends, and rebuilds the
 * run from such a file to show or check it. startRecording captures the store, random generator
 * and SDK documents, so it belongs after their setup and before the first scene loads. One global
 * session links the level-end event, the recorder and the watch button until stopRecording clears
 * it. For playback, loadReplay validates the file, the apply functions restore its values, and
 * makeReplayPlayer feeds recorded commands back in. Recording and playback share the same hash
 * functions, which is what verifyReplay relies on.
 */
#include "app/Replays.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "app/ControlProtocol.h"
#include "app/GameControl.h"
#include "app/HeadlessDemo.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "config/SharedTypes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/BuildInfo.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"
#include "ui/WatchReplayButton.h"

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;
using engine::replay::Event;
using engine::replay::InputRecorder;
using engine::replay::Recording;
using engine::replay::ReplayPlayer;

namespace {

// State shared by the recording functions. An empty dir means that matches are not saved, an empty
// latest that none has been saved yet, and a token of -1 that there is no subscription to remove.
struct Session {
    InputRecorder* recorder = nullptr; // owned by the world's systems
    fs::path dir;
    fs::path latest;
    int endToken = -1;
    int watchToken = -1;
};
Session session;

// Hashes the bytes of the value as they lie in memory and continues from the previous hash. The
// order and the type of the mixed values therefore count: a 1 held as int and as int64_t feeds in
// different bytes.
template <class T> void mix(uint32_t& h, const T& value) {
    h = engine::replay::fnv32(&value, sizeof value, h);
}

// Grouped by type so that applyReplayStore knows which setter to use; a bare JSON number would not
// tell a stored int from a stored float. Keys of another type are left out.
ojson storeSnapshot() {
    engine::Store& store = engine::Store::shared();
    ojson ints = ojson::object(), floats = ojson::object(), strings = ojson::object();
    for (const std::string& key : store.keys()) {
        const std::string type = store.typeOf(key);
        if (type == "int")
            ints[key] = store.getInt(key);
        else if (type == "float")
            floats[key] = store.getFloat(key);
        else if (type == "string")
            strings[key] = store.getString(key);
    }
    return {{"ints", ints}, {"floats", floats}, {"strings", strings}};
}

std::string timestampForName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // UTC keeps a change of time zone or daylight saving from upsetting the order of the names.
    // The fixed width of 15 characters makes text order equal time order.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

void keepNewest(const fs::path& dir) {
    // With an error code, a folder that cannot be opened gives an empty list, and a file that
    // cannot be removed is passed over.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".orbitreplay")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Adding on the left avoids subtracting from an unsigned size, which would wrap round when
    // there are few files. With five files and a limit of three, indexes 0 and 1 would go, the
    // first by name.
    for (size_t i = 0; i + kReplaysKept < files.size(); ++i)
        fs::remove(files[i], ec);
}

void writeMatch(bool won) {
    InputRecorder* recorder = session.recorder;
    if (!recorder || session.dir.empty())
        return;
    // The end is taken once the frame is over: frames() then counts it.
    engine::World& world = engine::World::current();
    ojson end = ojson::object();
    end["frame"] = recorder->frames();
    end["hash"] = endStateHash();
    end["result"] = won ? "win" : "loss";
    end["level"] = GameManager::CurrentLevelForSDKAndPlayer();
    end["scene"] = world.activeScene().name();
    // The header dates from the start of the program, not of this match, so playback needs this
    // frame to know where the match's own scene began.
    end["matchStartFrame"] = recorder->lastSceneFrame();
    Recording copy = recorder->copyWithEnd(end);

    std::error_code ec;
    // A failure here is not reported by itself; it shows up as the failed write below.
    fs::create_directories(session.dir, ec);
    // Names sort in the order the matches ended (the frame breaks a tie
    // within one second), which is what keeping the newest relies on.
    char frame[32];
    // The zeros make text order follow number order: 950 becomes 0000000950 and sorts before
    // 0000012000, while plain 950 would sort after 12000.
    std::snprintf(frame, sizeof frame, "-f%010lld", static_cast<long long>(recorder->frames()));
    const fs::path file =
        session.dir / (timestampForName() + frame + "-level" +
                       std::to_string(GameManager::CurrentLevelForSDKAndPlayer()) + ".orbitreplay");
    std::string error;
    if (!engine::replay::writeRecording(copy, file, error)) {
        engine::Log::warning("Replay: the match was not saved: " + error);
        return;
    }
    // Set only after a successful write, because the watch button opens whatever file this names.
    session.latest = file;
    keepNewest(session.dir);
    engine::Log::info("Replay: saved " + file.string());
}

} // namespace

// Fingerprint of the simulation, given to both the recorder and the player. Values mixed in here
// must be repeatable, so nothing from the wall clock or the window belongs here. A missing
// manager, player or bot adds nothing. The start value is the usual 32-bit FNV offset basis.
uint32_t simulationFrameHash() {
    uint32_t h = 2166136261u;
    engine::World& world = engine::World::current();
    const engine::RandomGenerator::State rng = engine::Random::shared().state();
    // With the generator's state included, one extra random draw shows up even while nothing has
    // moved differently yet.
    mix(h, rng.state);
    mix(h, world.time().time());
    mix(h, world.activeScene().handle());
    if (LevelManager* lm = LevelManager::Instance())
        mix(h, static_cast<int>(lm->LevelStage()));
    if (Player* p = Player::Instance.get()) {
        mix(h, p->transform().position());
        mix(h, p->transform().rotation());
        mix(h, p->IsDead());
        if (SnakeTail* tail = Player::_tail.get())
            mix(h, tail->PartsCount());
    }
    // Bots are mixed in list order, so the same bots in another order count as a difference.
    if (BotsController* bots = BotsController::Instance.get())
        for (Bot* bot : bots->aliveBots) {
            if (!bot)
                continue;
            mix(h, bot->transform().position());
            mix(h, bot->transform().rotation());
            mix(h, bot->IsDead());
        }
    return h;
}

std::string endStateHash() {
    // Ordered JSON keeps the order of insertion, so equal states built the same way give equal
    // text. The replace handler substitutes invalid UTF-8, where dump would otherwise throw.
    const std::string text = gameState().dump(-1, ' ', false, ojson::error_handler_t::replace);
    return engine::replay::hex64(engine::replay::fnv64(text.data(), text.size()));
}

// Null in replay and balance runs and again after stopRecording, so callers test it before they
// note anything. The pointer is borrowed from the world.
InputRecorder* activeRecorder() {
    return session.recorder;
}

void startRecording(engine::World& world, const Options& options, const fs::path& replaysDir,
                    bool fixedFrames, double adDuration, int displayRefreshRate) {
    auto recorder = std::make_unique<InputRecorder>(world, !fixedFrames, simulationFrameHash);
    ojson& header = recorder->header();
    header["program"] = engine::BuildInfo::describe();
    // Null when the clock supplied the seed. Playback does not need it, since it restores the
    // generator from the exact state stored next.
    header["seed"] = options.seed ? ojson(*options.seed) : ojson(nullptr);
    const engine::Random::State rng = engine::Random::state();
    header["random"] = {{"state", rng.state}, {"increment", rng.increment}};
    header["windowed"] = !options.headless;
    header["fixedFrame"] = fixedFrames ? ojson(1.0 / 60.0) : ojson(nullptr);
    header["adDuration"] = adDuration;
    header["displayRefreshRate"] = displayRefreshRate;
    header["autopilot"] = options.autopilot;
    header["scene"] = options.scene;
    header["store"] = storeSnapshot();
    ojson remote = ojson::object();
    // The cast gives null for another SDK or for none, and the document list then stays empty.
    if (auto* sdk = dynamic_cast<engine::SdkStandIn*>(engine::PublisherSdk::current()))
        for (const auto& [name, text] : sdk->remoteDocuments())
            remote[name] = text;
    header["remote"] = remote;
    // The world takes ownership here, so the session's pointer is valid only as long as the world
    // lives.
    session.recorder = &world.addSystem(std::move(recorder));
    session.dir = replaysDir;
    session.latest.clear();
    if (replaysDir.empty())
        engine::Log::info("Replay: no data folder, so no replays are saved in this run");
    session.endToken = LevelManager::onLevelEnd.add([](int, bool won) {
        // won is captured by value, because the event's parameter is gone by the time the frame
        // ends.
        if (session.recorder)
            session.recorder->atFrameEnd([won] { writeMatch(won); });
    });
}

// Also works when nothing was started, as in balance matches, because both tokens are then -1. The
// recorder is not deleted here, since the world owns it.
void stopRecording() {
    if (session.endToken >= 0)
        LevelManager::onLevelEnd.remove(session.endToken);
    if (session.watchToken >= 0)
        WatchReplayButton::onWatchReplay.remove(session.watchToken);
    session = Session{};
}

void listenForWatchReplay(const Options& options) {
    const bool windowed = !options.headless;
    const int width = options.width, height = options.height;
    // The callback keeps its own copies of the mode and size but reads session.latest at the
    // press, so it opens the last match saved by then.
    session.watchToken = WatchReplayButton::onWatchReplay.add([windowed, width, height] {
        const fs::path file = session.latest;
        if (file.empty()) {
            engine::Log::warning(
                "Replay: this match was not saved (no data folder), so there is nothing to show");
            return;
        }
        if (!windowed) {
            engine::Log::info("Replay: " + file.string() + " (orbit --replay FILE shows it)");
            return;
        }
        char self[4096];
        // readlink adds no terminator, so one byte is held back for it and at most 4095 characters
        // are read. Starting the running program's own path also suits the build check in
        // loadReplay.
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return;
        self[n] = '\0';
        // Two forks, so that the viewer's end needs no waiting here.
        const pid_t child = fork();
        if (child == 0) {
            if (fork() == 0) {
                const std::string size = std::to_string(width) + "x" + std::to_string(height);
                execl(self, self, "--replay", file.c_str(), "--size", size.c_str(),
                      static_cast<char*>(nullptr));
                // Reached only when execl fails. _exit skips the exit handlers and does not flush
                // buffers copied from the parent, whose output could otherwise appear twice.
                _exit(127);
            }
            _exit(0);
        }
        // Collects the middle process, which ends at once and would otherwise stay as a zombie.
        // The viewer is not a direct child, so it is not waited for.
        if (child > 0)
            waitpid(child, nullptr, 0);
        engine::Log::info("Replay: showing " + file.string());
    });
}

fs::path latestReplay() {
    return session.latest;
}

std::optional<ReplaySetup> loadReplay(const fs::path& file, std::string& error) {
    std::optional<Recording> recording = engine::replay::readRecording(file, error);
    if (!recording)
        return std::nullopt;
    const ojson& h = recording->header;
    const std::string program = h.value("program", std::string("an unknown build"));
    // A simulation is repeatable only with the same code, so a file from another build is refused
    // even when it can be read.
    if (program != engine::BuildInfo::describe()) {
        error = "it was recorded by Orbit " + program + " and this is Orbit " +
                engine::BuildInfo::describe() + ", which may play it differently";
        return std::nullopt;
    }
    ReplaySetup s;
    if (h.contains("seed") && h["seed"].is_number_unsigned())
        s.seed = h["seed"].get<uint64_t>();
    // Most other fields fall back to a default, but without this state the random draws could not
    // be repeated.
    if (!h.contains("random") || !h["random"].is_object() || !h["random"].contains("state") ||
        !h["random"].contains("increment")) {
        error = "its header has no random generator state";
        return std::nullopt;
    }
    s.random.state = h["random"].value("state", uint64_t{0});
    s.random.increment = h["random"].value("increment", uint64_t{0});
    s.autopilot = h.value("autopilot", false);
    s.windowed = h.value("windowed", false);
    s.scene = h.value("scene", std::string());
    s.adDuration = h.value("adDuration", 0.0);
    s.displayRefreshRate = h.value("displayRefreshRate", 0);
    s.matchStartFrame = recording->end.value("matchStartFrame", int64_t{0});
    // Moved last, because h refers into this recording and is read up to here.
    s.recording = std::move(*recording);
    return s;
}

void applyReplayStore(const ReplaySetup& setup) {
    engine::Store& store = engine::Store::shared();
    // The two branches differ in value category, so the result is a temporary copy, which the
    // const reference keeps alive to the end of the function.
    const ojson& values =
        setup.recording.header.contains("store") ? setup.recording.header["store"] : ojson::object();
    if (values.contains("ints"))
        for (auto& [k, v] : values["ints"].items())
            if (v.is_number_integer())
                store.setInt(k, v.get<int32_t>());
    if (values.contains("floats"))
        for (auto& [k, v] : values["floats"].items())
            if (v.is_number())
                store.setFloat(k, v.get<float>());
    if (values.contains("strings"))
        for (auto& [k, v] : values["strings"].items())
            if (v.is_string())
                store.setString(k, v.get<std::string>());
}

void applyReplayStart(const ReplaySetup& setup, engine::SdkStandIn& sdk) {
    std::map<std::string, std::string> remote;
    if (setup.recording.header.contains("remote") && setup.recording.header["remote"].is_object())
        for (auto& [name, text] : setup.recording.header["remote"].items())
            if (text.is_string())
                remote[name] = text.get<std::string>();
    sdk.setRemoteDocuments(std::move(remote));
    // With another length, an advertisement could end on a different frame and shift everything
    // after it.
    sdk.setAdDuration(setup.adDuration);
    GameManager::displayRefreshRate = setup.displayRefreshRate;
}

std::unique_ptr<ReplayPlayer> makeReplayPlayer(engine::World& world, const ReplaySetup& setup,
                                               engine::SdkStandIn& sdk) {
    // Shared ownership keeps the protocol alive inside the callback after this function returns.
    // It is set up with world and sdk, so both must outlive the player.
    auto protocol = std::make_shared<ControlProtocol>(world);
    installGameCommands(*protocol, sdk);
    auto onEvent = [protocol](const Event& e) {
        if (e.kind == "cmd") {
            if (e.data.contains("cmd"))
                protocol->handle(e.data["cmd"]);
            return true;
        }
        // These are the calls the headless demo makes directly. A further call noted there needs
        // its own branch here, or it ends in the false return.
        if (e.kind == "call") {
            const std::string fn = e.data.value("fn", std::string());
            if (fn == "StartLevel") {
                if (LevelManager* lm = LevelManager::Instance())
                    lm->StartLevel();
            } else if (fn == "SetLevel") {
                if (GameManager* gm = GameManager::InstanceOrNull())
                    gm->SetLevel(e.data.value("arg", 0));
            } else {
                return false;
            }
            return true;
        }
        return false;
    };
    return std::make_unique<ReplayPlayer>(world, setup.recording, simulationFrameHash, onEvent);
}

int verifyReplay(engine::World& world, ReplayPlayer& player, volatile std::sig_atomic_t& stop) {
    std::string actual;
    // Set before the loop, so that the end state is hashed when the recording finishes.
    player.setOnFinished([&actual] { actual = endStateHash(); });
    // Each step takes its frame's length from the player, because the world's time is part of the
    // frame hash. The loop ends at the first difference, since later frames would mostly carry it
    // on.
    while (!stop && !player.finished() && !player.firstDifference() && player.problem().empty())
        world.step(player.secondsOfNextFrame());
    const Recording& r = player.recording();
    // Checked first: an interrupted run has proved nothing, so it fails without a message.
    if (stop)
        return 1;
    if (auto frame = player.firstDifference()) {
        std::fprintf(stderr, "orbit: the replay differs from frame %lld on (of %lld)\n",
                     static_cast<long long>(*frame), static_cast<long long>(r.endFrame()));
        return 1;
    }
    if (!player.problem().empty()) {
        std::fprintf(stderr, "orbit: the replay went another way at %s\n", player.problem().c_str());
        return 1;
    }
    // Equal frame hashes are not enough, because the end hash covers the whole gameState document
    // and not just the few values mixed per frame.
    const std::string expected = r.end.value("hash", std::string());
    if (actual != expected) {
        std::fprintf(stderr, "orbit: the replay's end state differs at frame %lld (hash %s, recorded %s)\n",
                     static_cast<long long>(r.endFrame()), actual.c_str(), expected.c_str());
        return 1;
    }
    std::printf("replay verified: %lld frames, %s on level %d\n", static_cast<long long>(r.endFrame()),
                r.end.value("result", std::string("?")).c_str(), r.end.value("level", 0));
    return 0;
}
