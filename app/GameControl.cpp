#include "app/GameControl.h"

#include <algorithm>

#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "app/ControlProtocol.h"
#include "config/SharedTypes.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/JsonRecord.h"

using json = nlohmann::ordered_json;

namespace {

json vec(const glm::vec3& v) {
    return json::array({json::parse(engine::toJsonNumber(v.x)), json::parse(engine::toJsonNumber(v.y)),
                        json::parse(engine::toJsonNumber(v.z))});
}

json number(float f) { return json::parse(engine::toJsonNumber(f)); }

json playerState() {
    Player* p = Player::Instance.get();
    if (!p) return nullptr;
    json out;
    out["position"] = vec(p->transform().position());
    out["alive"] = !p->IsDead();
    out["score"] = p->GetScore();
    SnakeTail* tail = Player::_tail.get();
    out["tail"] = tail ? tail->PartsCount() : 0;
    out["rage"] = p->inRageMode;
    out["shovel"] = p->inShovelMode;
    out["digging"] = p->IsDigging();
    out["speed"] = number(p->actorSpeed());
    return out;
}

} // namespace

json gameState() {
    engine::World& world = engine::World::current();
    json s;
    s["scene"] = world.activeScene().name();
    s["levelIndex"] = GameManager::currentLevel;
    s["levelNumber"] = GameManager::CurrentLevelForSDKAndPlayer();
    LevelManager* lm = LevelManager::Instance();
    if (lm && lm->LevelStage() != eLevelStage::none) {
        s["stage"] = toString(lm->LevelStage());
        s["goal"] = toString(lm->currentGoal);
        s["goalAmount"] = lm->currentGoalAmount;
    } else {
        s["stage"] = nullptr;
        s["goal"] = nullptr;
        s["goalAmount"] = nullptr;
    }
    s["screens"] = nullptr;
    s["player"] = playerState();
    s["bots"] = nullptr;
    s["food"] = nullptr;
    s["powerUps"] = nullptr;
    s["leader"] = nullptr;
    if (lm && lm->LevelGoal && lm->LevelGoal->leader) {
        BaseActor* leader = lm->LevelGoal->leader.get();
        s["leader"] = dynamic_cast<Player*>(leader) ? std::string("You") : leader->gameObject().name();
    }
    s["leaderboard"] = nullptr;
    s["time"] = number(static_cast<float>(world.time().time() - world.sceneLoadTime()));
    return s;
}

void installGameCommands(ControlProtocol& protocol, engine::SdkStandIn& sdk) {
    protocol.setHandler("state", [](const json&) {
        json out = ControlProtocol::ok();
        json state = gameState();
        for (auto& [k, v] : state.items()) out[k] = v;
        return out;
    });
    protocol.setHandler("joystick", [](const json& c) {
        if (!c.contains("x") || !c.contains("y") || !c["x"].is_number() || !c["y"].is_number())
            return ControlProtocol::fail("joystick needs numbers x and y");
        engine::JoystickInput::shared().setDirection({c["x"].get<float>(), c["y"].get<float>()});
        return ControlProtocol::ok();
    });
    protocol.setHandler("ads", [&sdk](const json& c) {
        for (const char* key : {"rewarded", "interstitial", "reward"})
            if (c.contains(key) && !c[key].is_boolean())
                return ControlProtocol::fail(std::string(key) + " must be true or false");
        if (c.contains("rewarded")) sdk.setRewardedAvailable(c["rewarded"].get<bool>());
        if (c.contains("interstitial")) sdk.setInterstitialAvailable(c["interstitial"].get<bool>());
        if (c.contains("reward")) sdk.setRewardWatched(c["reward"].get<bool>());
        return ControlProtocol::ok();
    });
    protocol.setHandler("events", [&sdk](const json&) {
        json calls = json::array();
        for (const auto& call : sdk.calls()) {
            json one = json::parse(call.line, nullptr, false);
            calls.push_back(one.is_discarded() ? json{{"call", call.call}} : one);
        }
        return ControlProtocol::ok({{"events", calls}});
    });
    protocol.setHandler("kill", [](const json& c) {
        if (c.contains("player") && c["player"] == true) {
            Player* p = Player::Instance.get();
            if (!p || p->IsDead()) return ControlProtocol::fail("no living player");
            p->Die();
            return ControlProtocol::ok();
        }
        return ControlProtocol::fail("kill needs player: true or bot: index");
    });
}
