// The control protocol's line handler on a live game: each input is one or
// more lines (split at newlines), answered in turn. Every answer must be one
// line of valid UTF-8 JSON with "ok"; nothing may crash, hang or leak. The
// game keeps running between inputs, so commands meet every stage of play.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "app/ControlProtocol.h"
#include "app/GameControl.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "platform/core/World.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"
#include "platform/services/Utf8.h"

namespace {

// Frames one input may run in all (its `run` and `frames` commands end early
// past this), so that an input asking for a day of play stays quick.
constexpr int kFrameChecksPerInput = 40;

struct Session {
    engine::World world;
    std::unique_ptr<engine::SdkStandIn> sdk;
    std::unique_ptr<ControlProtocol> protocol;
    int checksLeft = 0;

    Session() {
        fuzz::quietLog();
        engine::Store::shared().openInMemory();
        engine::Random::seed(7);
        world.addSystem(std::make_unique<engine::PublisherSdkSystem>());
        sdk = std::make_unique<engine::SdkStandIn>();
        engine::PublisherSdk::setCurrent(sdk.get());
        OrbitApp::init(*sdk);
        registerContent(world);
        world.loadSceneNow(world.sceneNameByBuildIndex(0));
        protocol = std::make_unique<ControlProtocol>(world);
        installGameCommands(*protocol, *sdk);
        protocol->setStopCheck([this] { return --checksLeft < 0; });
        world.runFrames(120, 1.0 / 60.0);
    }
};

void checkAnswer(const std::string& answer) {
    fuzz::require(answer.find('\n') == std::string::npos);
    fuzz::require(engine::isValidUtf8(answer));
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    fuzz::require(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session* session = new Session; // lives for the whole run
    session->checksLeft = kFrameChecksPerInput;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(start, end - start);
        if (!line.empty()) checkAnswer(session->protocol->handleLine(line));
        start = end + 1;
    }
    return 0;
}
