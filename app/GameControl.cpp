#include "app/GameControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "actors/Player.h"
#include "actors/SkinsController.h"
#include "actors/SnakeTail.h"
#include "actors/WormsMaterialsSO.h"
#include "app/ControlProtocol.h"
#include "bots/Autopilot.h"
#include "bots/Bot.h"
#include "bots/BotsDebug.h"
#include "bots/CloudBot.h"
#include "bots/PreyBot.h"
#include "config/SharedTypes.h"
#include "content/actors/ActorContent.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/audio/SoundCues.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"
#include "platform/input/Joystick.h"
#include "platform/sdk/SdkStandIn.h"
#include "platform/services/JsonRecord.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Text.h"
#include "ui/CanvasController.h"
#include "ui/Leaderboard.h"
#include "ui/LocatorManager.h"
#include "ui/MatchDisplay.h"
#include "ui/MatchSummary.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsWindow.h"
#include "ui/UIDisablerForCreatives.h"
#include "ui/UISkinItem.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinsShop.h"
#include "ui/UIWowText.h"

using json = nlohmann::ordered_json;

namespace {

// A float stored directly would widen to double, and 0.1f would print as 0.10000000149011612.
// Going through the text of toJsonNumber leaves the choice of digits to that function.
json vec(const glm::vec3& v) {
    return json::array({json::parse(engine::toJsonNumber(v.x)), json::parse(engine::toJsonNumber(v.y)),
                        json::parse(engine::toJsonNumber(v.z))});
}

json number(float f) {
    return json::parse(engine::toJsonNumber(f));
}

// A bot index as the debug commands take it: an integer from 0 up. A larger
// number than any index can be is an error, never cut down to a small one.
bool readIndex(const json& value, int& index) {
    // The JSON parser stores integers without a minus sign as unsigned, so an index sent on a line
    // normally takes this branch. 3000000000 is refused because it exceeds 2147483647.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return false;
        index = static_cast<int>(v);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    // Reached by signed values: -1 from a parsed line, or an int put into the JSON by C++ code. On
    // failure index keeps its old value.
    const auto v = value.get<int64_t>();
    if (v < 0 || v > std::numeric_limits<int>::max())
        return false;
    index = static_cast<int>(v);
    return true;
}

json playerState() {
    Player* p = Player::Instance.get();
    if (!p)
        return nullptr;
    json out;
    out["position"] = vec(p->transform().position());
    out["alive"] = !p->IsDead();
    out["score"] = p->GetScore();
    // The tail is held apart from the player object and may be missing while the player exists;
    // that counts as 0 parts.
    SnakeTail* tail = Player::_tail.get();
    out["tail"] = tail ? tail->PartsCount() : 0;
    out["rage"] = p->inRageMode;
    out["shovel"] = p->inShovelMode;
    out["digging"] = p->IsDigging();
    out["speed"] = number(p->actorSpeed());
    return out;
}

// Which palette the worm colour materials wear now: "safe", "standard", or
// "mixed" when they match neither.
std::string wormPaletteWorn() {
    // The colours must match exactly, one material for one palette entry. The safe palette is
    // tried first, so if both would match, the answer is "safe".
    const std::vector<engine::MaterialPtr>& materials = wormColours()->materials;
    for (bool safe : {true, false}) {
        const std::vector<glm::vec4> palette = wormColoursFor(materials, safe);
        // Comparing the sizes first keeps palette[i] in range. A missing material counts as a
        // mismatch, while two empty lists count as a match.
        bool all = materials.size() == palette.size();
        for (size_t i = 0; all && i < materials.size(); ++i)
            all = materials[i] && materials[i]->color == palette[i];
        if (all)
            return safe ? "safe" : "standard";
    }
    return "mixed";
}

// The worn skin and the shop's tiles in list order, with the states they show.
json skinsState() {
    SkinsController* controller = SkinsController::Instance.get();
    if (!controller)
        return nullptr;
    json out;
    out["selected"] = SkinNameText(controller->playerSkin);
    // Starts as an array so that a scene without a shop reports an empty list, while a missing
    // controller makes the whole skins value null.
    json items = json::array();
    if (UISkinsShop* shop = engine::World::current().findObjectOfType<UISkinsShop>(true))
        for (const auto& item : shop->items)
            if (item)
                items.push_back({{"name", SkinNameText(item->Data().SkinName())},
                                 {"state", SkinStateText(item->State())}});
    out["items"] = items;
    bool offer = false;
    if (UISkinOpenWindow* window = engine::World::current().findObjectOfType<UISkinOpenWindow>(true))
        offer = window->IsShown();
    out["offerShown"] = offer;
    return out;
}

// The in-match display's texts as shown (null outside a level).
json displayState() {
    MatchDisplay* display = engine::World::current().findObjectOfType<MatchDisplay>(true);
    if (!display)
        return nullptr;
    // A label that is not set gives null, which a reader can tell from a label showing an empty
    // text. Both branches are wrapped in json because the conditional needs one common type.
    const auto text = [](const engine::Text* t) { return t ? json(t->text) : json(nullptr); };
    return {{"level", text(display->levelText)},
            {"length", text(display->lengthText)},
            {"goal", text(display->goalText)}};
}

// The end screen's match summary, null until an end screen shows.
json summaryState() {
    MatchSummary* summary = MatchSummary::Instance.get();
    // The object may exist before it has anything to show, so both its presence and shown() are
    // tested.
    if (!summary || !summary->shown())
        return nullptr;
    const MatchSummary::Summary& m = summary->summary();
    json out;
    out["won"] = m.won;
    out["place"] = m.place;
    out["length"] = m.length;
    out["bestLength"] = m.bestLength;
    out["newBest"] = m.newBest;
    out["kills"] = m.kills;
    out["food"] = m.food;
    out["seconds"] = number(static_cast<float>(m.seconds));
    // An empty name or cause means there is none to report, and is sent as null instead of an
    // empty string.
    out["killedBy"] = m.killedBy.empty() ? json(nullptr) : json(m.killedBy);
    out["cause"] = m.cause.empty() ? json(nullptr) : json(m.cause);
    out["lines"] = MatchSummary::Lines(m);
    return out;
}

} // namespace

// Keys are set in a fixed order and are present even when their part of the game is missing, so a
// reader can rely on the same top-level keys in each scene.
json gameState() {
    engine::World& world = engine::World::current();
    json s;
    s["scene"] = world.activeScene().name();
    s["levelIndex"] = GameManager::currentLevel;
    s["levelNumber"] = GameManager::CurrentLevelForSDKAndPlayer();
    LevelManager* lm = LevelManager::Instance();
    // A level manager at stage none is treated like no manager for these three fields. The bots,
    // food, preys and locators below depend on the manager's existence alone.
    if (lm && lm->LevelStage() != eLevelStage::none) {
        s["stage"] = toString(lm->LevelStage());
        s["goal"] = toString(lm->currentGoal);
        s["goalAmount"] = lm->currentGoalAmount;
    } else {
        s["stage"] = nullptr;
        s["goal"] = nullptr;
        s["goalAmount"] = nullptr;
    }
    // The null is written first and replaced if the object is found. The same pattern is used for
    // most optional parts below.
    s["screens"] = nullptr;
    if (CanvasController* canvas = CanvasController::Instance.get())
        s["screens"] = canvas->shownScreenNames();
    s["wormPalette"] = wormPaletteWorn();
    s["pause"] = nullptr;
    if (PauseMenu* pause = PauseMenu::Instance.get()) {
        SettingsWindow* settings = pause->settings;
        // A pause menu without a settings window reports settings as false, since the pointer is
        // tested before IsOpen is called.
        s["pause"] = {{"shown", pause->Shown()},
                      {"settings", settings && settings->IsOpen()},
                      {"countdown", pause->CountdownLeft()},
                      {"timeScale", number(world.time().timeScale())}};
    }
    s["player"] = playerState();
    s["bots"] = nullptr;
    s["food"] = nullptr;
    s["powerUps"] = nullptr;
    // Null here means no level manager; an empty bots list or a food count of 0 means there is one
    // but nothing was found.
    if (lm) {
        json bots = json::array();
        for (const BotDebugState& b : BotsDebug::BotsState())
            bots.push_back({{"name", b.name},
                            {"alive", b.alive},
                            {"score", b.score},
                            {"tail", b.tail},
                            {"position", vec(b.position)}});
        s["bots"] = bots;
        // Tagged objects that are inactive, themselves or through a parent, are left out of the
        // count.
        int food = 0;
        for (engine::GameObject* g : world.findGameObjectsWithTag("Point"))
            if (g->activeInHierarchy())
                ++food;
        s["food"] = food;
        PowerUpCounts counts = BotsDebug::PowerUpsOnSurface();
        s["powerUps"] = {{"sword", counts.sword}, {"shroom", counts.shroom}, {"dig", counts.dig}};
    }
    // A cloud level's food cloud, and the preys walking on the level.
    s["cloud"] = nullptr;
    if (const CloudBot* cloud = CloudBot::Instance.get()) {
        // Either the renderer or its material may be missing; alpha is then reported as 1, fully
        // opaque.
        const engine::MaterialPtr material = cloud->renderer ? cloud->renderer->sharedMaterial() : nullptr;
        s["cloud"] = {{"position", vec(cloud->transform().position())},
                      {"alpha", material ? material->color.a : 1.f}};
    }
    s["preys"] = lm ? json(world.findObjectsOfType<PreyBot>().size()) : json(nullptr);
    s["leader"] = nullptr;
    if (lm && lm->LevelGoal && lm->LevelGoal->leader) {
        // The casts pick the name by the leader's real type. An actor that is neither the player
        // nor a bot falls back to its object's name.
        BaseActor* leader = lm->LevelGoal->leader.get();
        // The worm's shown name, as the bots list and the leaderboard give it.
        if (dynamic_cast<Player*>(leader))
            s["leader"] = "You";
        else if (const Bot* bot = dynamic_cast<Bot*>(leader))
            s["leader"] = bot->botName;
        else
            s["leader"] = leader->gameObject().name();
    }
    s["leaderboard"] = nullptr;
    if (Leaderboard* board = Leaderboard::Instance.get()) {
        json rows = json::array();
        for (const Leaderboard::ShownRow& r : board->shownRows()) {
            // The place key is added just for rows that show a place, so a reader must treat it as
            // optional.
            json row = {{"name", r.name}, {"score", r.score}};
            if (!r.place.empty())
                row["place"] = r.place;
            rows.push_back(row);
        }
        s["leaderboard"] = rows;
    }
    // The off-screen arrows shown now, by bot name; the last praise text; the recording switch.
    s["locators"] = nullptr;
    // With a level manager but no locator manager the value is an empty array; without a level
    // manager it stays null.
    if (lm) {
        s["locators"] = json::array();
        if (LocatorManager* locator = world.findObjectOfType<LocatorManager>())
            s["locators"] = locator->shownArrowBotNames();
    }
    s["praise"] = nullptr;
    if (UIWowText* wow = world.findObjectOfType<UIWowText>(true); wow && !wow->shownText().empty())
        s["praise"] = wow->shownText();
    s["uiVisible"] = UIDisablerForCreatives::UIVisible;
    s["skins"] = skinsState();
    s["display"] = displayState();
    s["summary"] = summaryState();
    // Counted from the scene's load time. The difference is taken first and just the result is
    // narrowed to float.
    s["time"] = number(static_cast<float>(world.time().time() - world.sceneLoadTime()));
    return s;
}

// The ads and events handlers hold sdk by reference, so it must outlive the protocol's use of
// them. A name that is already registered is replaced.
void installGameCommands(ControlProtocol& protocol, engine::SdkStandIn& sdk) {
    protocol.setHandler("state", [](const json&) {
        // ok leads the answer, the state's keys follow in their own order and the sounds come
        // last. Taking the sounds happens here and not in gameState, so other callers of gameState
        // do not use them up.
        json out = ControlProtocol::ok();
        json state = gameState();
        for (auto& [k, v] : state.items())
            out[k] = v;
        // The sounds started since the previous `state`, oldest first.
        out["sounds"] = engine::SoundCues::shared().takeStarted();
        return out;
    });
    protocol.setHandler("joystick", [](const json& c) {
        if (!c.contains("x") || !c.contains("y") || !c["x"].is_number() || !c["y"].is_number())
            return ControlProtocol::fail("joystick needs numbers x and y");
        const double x = c["x"].get<double>(), y = c["y"].get<double>();
        // The limit is tested while the values are still doubles, because converting one beyond
        // float's range is undefined: 1e39 is refused. Values inside the range are passed on
        // without being scaled to unit length.
        if (std::abs(x) > std::numeric_limits<float>::max() ||
            std::abs(y) > std::numeric_limits<float>::max())
            return ControlProtocol::fail("joystick x and y must fit a float");
        engine::JoystickInput::shared().setDirection({static_cast<float>(x), static_cast<float>(y)});
        return ControlProtocol::ok();
    });
    protocol.setHandler("ads", [&sdk](const json& c) {
        // The keys are all checked before a setter runs, so {"rewarded": true, "reward": 1} is
        // refused without changing rewarded.
        for (const char* key : {"rewarded", "interstitial", "reward"})
            if (c.contains(key) && !c[key].is_boolean())
                return ControlProtocol::fail(std::string(key) + " must be true or false");
        // A key that is left out keeps its present setting, so one switch can be changed alone.
        if (c.contains("rewarded"))
            sdk.setRewardedAvailable(c["rewarded"].get<bool>());
        if (c.contains("interstitial"))
            sdk.setInterstitialAvailable(c["interstitial"].get<bool>());
        if (c.contains("reward"))
            sdk.setRewardWatched(c["reward"].get<bool>());
        return ControlProtocol::ok();
    });
    protocol.setHandler("events", [&sdk](const json&) {
        json calls = json::array();
        for (const auto& call : sdk.calls()) {
            // Parsed without exceptions so that one unreadable record does not lose the list; such
            // a call is reported by its name alone. The record is not cleared here, so a later
            // events command repeats earlier calls.
            json one = json::parse(call.line, nullptr, false);
            calls.push_back(one.is_discarded() ? json{{"call", call.call}} : one);
        }
        return ControlProtocol::ok({{"events", calls}});
    });
    protocol.setHandler("kill", [](const json& c) {
        // Anything but a true here falls through to the bot test, so {"player": false, "bot": 2}
        // kills bot 2. With player true, a bot key is ignored.
        if (c.contains("player") && c["player"] == true) {
            Player* p = Player::Instance.get();
            if (!p || p->IsDead())
                return ControlProtocol::fail("no living player");
            p->Die();
            return ControlProtocol::ok();
        }
        // A fraction such as 1.5 ends at the last message, while -1 is an integer and gets the out
        // of range answer from readIndex.
        if (c.contains("bot") && c["bot"].is_number_integer()) {
            int index = 0;
            if (!readIndex(c["bot"], index))
                return ControlProtocol::fail("bot index out of range");
            std::string error;
            if (!BotsDebug::KillBot(index, &error))
                return ControlProtocol::fail(error);
            return ControlProtocol::ok();
        }
        return ControlProtocol::fail("kill needs player: true or bot: index");
    });
    protocol.setHandler("give", [](const json& c) {
        if (!c.contains("item") || !c["item"].is_string())
            return ControlProtocol::fail("give needs an item");
        if (!c.contains("to"))
            return ControlProtocol::fail("give needs to: \"player\" or a bot index");
        std::string item = c["item"].get<std::string>();
        std::string error;
        bool done = false;
        // Text other than "player" is not an integer either, so it reaches the final refusal. A
        // dead player is refused before the item name is looked at.
        if (c["to"].is_string() && c["to"].get<std::string>() == "player") {
            Player* p = Player::Instance.get();
            if (!p || p->IsDead())
                return ControlProtocol::fail("no living player");
            done = BotsDebug::GiveItem(*p, item, &error);
        } else if (c["to"].is_number_integer()) {
            int index = 0;
            if (!readIndex(c["to"], index))
                return ControlProtocol::fail("bot index out of range");
            done = BotsDebug::GiveItemToBot(index, item, &error);
        } else {
            return ControlProtocol::fail("to must be \"player\" or a bot index");
        }
        // Both GiveItem calls share done and error, so a refusal for the player or a bot is
        // answered here with the text they filled in.
        return done ? ControlProtocol::ok() : ControlProtocol::fail(error);
    });
    protocol.setHandler("click", [](const json& c) {
        if (!c.contains("button") || !c["button"].is_string())
            return ControlProtocol::fail("click needs a button");
        std::string name = c["button"].get<std::string>();
        // The press itself decides success: a false result means that no button took it, and the
        // name is repeated in the error.
        if (!engine::pressButton(name))
            return ControlProtocol::fail("no shown, pressable button " + name);
        return ControlProtocol::ok();
    });
    protocol.setHandler("buttons", [](const json&) {
        return ControlProtocol::ok({{"buttons", engine::shownButtonNames()}});
    });
    protocol.setHandler("autopilot", [](const json& c) {
        if (!c.contains("on") || !c["on"].is_boolean())
            return ControlProtocol::fail("autopilot needs on: true or false");
        setAutopilot(c["on"].get<bool>());
        return ControlProtocol::ok();
    });
}
