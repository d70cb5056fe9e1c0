/*
 * Turns the bots that should be labelled into a list of name, place, up direction and size, and
 * gives an empty list when the interface, the in-game screen or the bots' controller is missing.
 */
#include "app/windowed/BotNameTags.h"

#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "platform/core/GameObject.h"
#include "ui/CanvasController.h"
#include "ui/UIDisablerForCreatives.h"

std::vector<render::NameTag> botNameTags() {
    std::vector<render::NameTag> tags;
    CanvasController* screens = CanvasController::Instance.get();
    if (!UIDisablerForCreatives::UIVisible)
        return tags;
    if (!screens || !screens->inGameUI || !screens->inGameUI->activeInHierarchy())
        return tags;
    BotsController* bots = BotsController::Instance.get();
    if (!bots)
        return tags;
    for (Bot* bot : bots->aliveBots) {
        if (!bot || bot->IsDead() || bot->IsDigging() || !bot->gameObject().activeInHierarchy() ||
            bot->botName.empty())
            continue;
        // The world-space scale goes along so that a tag can follow its bot's size.
        const engine::Transform& head = bot->transform();
        tags.push_back({bot->botName, head.position(), head.up(), head.lossyScale().x});
    }
    return tags;
}
