#include "support/GameFixture.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "actors/ActorMaterialsController.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelOrderAndScale.h"
#include "config/LevelScaleController.h"
#include "config/OrbitApp.h"
#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "flow/GameManager.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "platform/nav/PathAgent.h"
#include "platform/sdk/PublisherSdkSystem.h"
#include "platform/services/Random.h"
#include "platform/services/Store.h"
#include "ui/ScreensReset.h"

namespace orbit_test {

// ---------------------------------------------------------------- TempFolder

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and path_ is taken only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbit-game-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// ---------------------------------------------------------------- GameFixture

void GameFixture::resetClassWideState() {
    // Runs while no world exists: before SetUp creates one and after TearDown has destroyed it.
    // Parts still alive could otherwise write to these values again after the reset.
    GameManager::ResetForNewRun();
    LevelManager::ResetForNewRun();
    LevelGoal::links = LevelGoal::Links{};
    LevelScaleController::ResetForNewRun();
    LevelOrderAndScale::ForgetLoadedOrder();
    LevelOrderAndScale::bootScene.clear();
    GoalAndProgressionSettings::ForgetLoadedHistory();
    engine::PathAgent::setGraph(nullptr);
    ResetScreensForNewRun();
    ActorMaterialsController::lastFirstColour.clear();
}

void GameFixture::SetUp() {
    resetClassWideState();
    remoteDocuments_.clear();
    dataDir_ = std::make_unique<TempFolder>();
    // Created before the store is opened, so that messages from opening it and from everything
    // after it are captured.
    log_ = std::make_unique<engine::LogCapture>();
    engine::Store::shared().open(dataDir_->path());
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::seed(12345);
    world_ = std::make_unique<engine::World>();
    world_->addSystem(std::make_unique<engine::PublisherSdkSystem>());
    sdk_ = std::make_unique<engine::SdkStandIn>(dataDir_->path());
    // Only a raw pointer is handed over; sdk_ keeps ownership, so TearDown has to clear the
    // current SDK before releasing it.
    engine::PublisherSdk::setCurrent(sdk_.get());
    OrbitApp::init(*sdk_);
    registerContent(*world_);
}

void GameFixture::TearDown() {
    // The scene objects go while the SDK, store and log are still there for their destructors to
    // use.
    world_.reset();
    engine::PublisherSdk::setCurrent(nullptr);
    sdk_.reset();
    // Moves the shared store off the data folder before that folder is deleted below.
    engine::Store::shared().openInMemory();
    resetClassWideState();
    log_.reset();
    dataDir_.reset();
}

void GameFixture::setRemoteDocument(const std::string& document, const std::string& text) {
    // Documents add up: a second call with another name keeps the first document, and the same
    // name replaces its text.
    remoteDocuments_[document] = text;
    writeRemoteDocuments();
}

void GameFixture::writeRemoteDocuments() {
    nlohmann::json file = nlohmann::json::object();
    // The text goes in as a JSON string and is not parsed here, so even a malformed document
    // leaves the surrounding file valid.
    for (const auto& [name, text] : remoteDocuments_)
        file[name] = text;
    ASSERT_TRUE(loadRemoteConfigText(file.dump()));
}

bool GameFixture::loadRemoteConfigText(const std::string& json) {
    const std::filesystem::path file = dataDir_->path() / "remote-config.json";
    {
        // The inner block closes the stream, which writes out its buffer before the SDK reads the
        // file. Truncating drops the content of an earlier call.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << json;
    }
    return sdk_->loadRemoteConfig(file);
}

void GameFixture::storeLevel(int index, int number) {
    engine::Store& store = engine::Store::shared();
    store.setInt(GameManager::kCurrentLevelKey, index);
    store.setInt(GameManager::kLevelNumberKey, number);
    store.flush();
}

bool GameFixture::boot(double maxSeconds) {
    world_->loadSceneNow(kBootSceneName);
    // Leaving the boot scene is the sign of success, whichever scene follows it.
    return runUntil([this] { return activeScene() != kBootSceneName; }, maxSeconds);
}

bool GameFixture::bootToLevel(int index, int number, double maxSeconds) {
    storeLevel(index, number);
    return boot(maxSeconds);
}

void GameFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->step(kFrame);
}

void GameFixture::runSeconds(double seconds) {
    // Sixtieths of a second do not add up exactly in floating point. For 2.0 seconds the sum after
    // 120 frames may fall just short of the end, and without the small allowance a 121st frame
    // would run.
    const double end = now() + seconds - 1e-9;
    while (now() < end)
        world_->step(kFrame);
}

bool GameFixture::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = now() + maxSeconds;
    while (!condition()) {
        // Tested after the condition, so one that comes true on the last frame still counts. With
        // maxSeconds at 0 the condition is checked once and no frame runs.
        if (now() >= end)
            return false;
        world_->step(kFrame);
    }
    return true;
}

std::string GameFixture::activeScene() const {
    return world_->activeScene().name();
}

double GameFixture::now() const {
    return world_->time().time();
}

GameManager* GameFixture::gameManager() const {
    return GameManager::InstanceOrNull();
}

LevelManager* GameFixture::levelManager() const {
    return LevelManager::Instance();
}

std::vector<std::string> GameFixture::messages(engine::LogLevel level, bool orAbove) const {
    std::vector<std::string> out;
    // Relies on the log levels being declared in rising order of severity. Without orAbove only
    // the exact level matches.
    for (const engine::LogEntry& e : log_->entries())
        if (e.level == level || (orAbove && e.level > level))
            out.push_back(e.message);
    return out;
}

std::string GameFixture::logText() const {
    std::string out;
    for (const engine::LogEntry& e : log_->entries())
        out += std::string(engine::toString(e.level)) + ": " + e.message + "\n";
    return out;
}

// ---------------------------------------------------------------- LevelLinksRecorder

namespace {

// A link that notes its call, then does what the link did before.
std::function<void()> noted(LevelLinksRecorder* recorder, const char* name, std::function<void()> previous,
                            void (LevelLinksRecorder::*note)(const std::string&)) {
    // The lambda holds its own copy of the previous link but only a pointer to the recorder, so it
    // must not outlive the recorder; the destructor sees to that by putting the old links back.
    return [recorder, name, previous, note] {
        (recorder->*note)(name);
        // An unset link is an empty function, and calling it would throw.
        if (previous)
            previous();
    };
}

} // namespace

// The links are copied before the body replaces them, because the wrappers and the destructor both
// need the originals.
LevelLinksRecorder::LevelLinksRecorder() : saved_(LevelManager::links) {
    LevelManager::Links& l = LevelManager::links;
    const auto n = &LevelLinksRecorder::note;
    l.showTutorialPanel = noted(this, "tutorialPanel", saved_.showTutorialPanel, n);
    l.showMenuScreen = noted(this, "menu", saved_.showMenuScreen, n);
    l.showInGameScreen = noted(this, "inGame", saved_.showInGameScreen, n);
    l.showWinScreen = noted(this, "win", saved_.showWinScreen, n);
    l.showLoseScreen = noted(this, "lose", saved_.showLoseScreen, n);
    l.showSecondChanceScreen = noted(this, "secondChance", saved_.showSecondChanceScreen, n);
    l.startCountdown = noted(this, "countdown", saved_.startCountdown, n);
    l.resetLevelStats = noted(this, "resetStats", saved_.resetLevelStats, n);
    l.spawnBots = noted(this, "spawnBots", saved_.spawnBots, n);
    l.startTutorial = noted(this, "startTutorial", saved_.startTutorial, n);
    // These links take arguments, which noted() cannot forward, so they are wrapped by hand. The
    // arguments are passed on but not recorded.
    l.fillTaskWindow = [this, previous = saved_.fillTaskWindow](eLevelGoal goal, int amount) {
        note("taskWindow");
        if (previous)
            previous(goal, amount);
    };
    l.startPlayerShroomEffect = [this, previous = saved_.startPlayerShroomEffect](float seconds) {
        note("shroomEffect");
        if (previous)
            previous(seconds);
    };
    // Answers from the member at each call, so a test can change it midway. The previous link is
    // not asked and the call is not recorded.
    l.tutorialCompleted = [this] { return tutorialCompleted; };
}

// Puts back the whole set, so a link assigned while the recorder lived is lost. Nested recorders
// must go in reverse order of creation.
LevelLinksRecorder::~LevelLinksRecorder() {
    LevelManager::links = saved_;
}

void LevelLinksRecorder::note(const std::string& name) {
    engine::World* world = engine::World::currentOrNull();
    // Without a current world there is no game time, and the call is noted at 0.
    calls_.push_back(Call{name, world ? world->time().time() : 0.0});
}

// Times come in call order, with one entry for each repeat; a name that was never called gives an
// empty list.
std::vector<double> LevelLinksRecorder::timesOf(const std::string& name) const {
    std::vector<double> out;
    for (const Call& c : calls_)
        if (c.name == name)
            out.push_back(c.time);
    return out;
}

int LevelLinksRecorder::count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.name == name)
            ++n;
    return n;
}

} // namespace orbit_test
