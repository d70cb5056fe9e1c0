/*
 * Runs a worm that steers itself, from set-up to death. Start copies the level's values,
 * InitNewBot waits a staggered time, and Init then gives the bot its layer, ray mask, tail and
 * brain; until inited is set, FixedUpdate does nothing. After that a physics step goes from the
 * brain's choice of point to the contact rays, the dodge save and power-up evasion, and a deadly
 * contact ends the step early. Food and power-ups arrive through the trigger instead and go on to
 * WormMouth. Death marks the tail for its own FixedUpdate to finish, because the bot's object is
 * switched off.
 */
#include "bots/Bot.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorLinks.h"
#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/ColorBlender.h"
#include "actors/DigRoutine.h"
#include "actors/LosePartsFromPlume.h"
#include "actors/MaterialSlots.h"
#include "actors/Player.h"
#include "actors/PlumeController.h"
#include "actors/PowerUpTypes.h"
#include "actors/SkinsController.h"
#include "actors/WormMouth.h"
#include "bots/BaseMovementBrain.h"
#include "bots/BotNames.h"
#include "bots/BotTail.h"
#include "bots/BotsController.h"
#include "bots/SuicideBrain.h"
#include "config/CurrentLevel.h"
#include "items/BasePowerUp.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"
#include "stats/PlayerTracker.h"

namespace {

constexpr int kLevelLayer = 0;
// Seconds the dig-out effect stays after the bot has come out.
constexpr double kDigFxSeconds = 3.0;

bool isWormTag(const engine::GameObject& g) {
    return g.compareTag("PlayerTail") || g.compareTag("EnemyTail") || g.compareTag("PlayerHead") ||
           g.compareTag("EnemyHead");
}

// Typed as BaseActor so that owners and actors can be compared with it directly. It is null when
// there is no player, so callers compare it with a pointer they have already found non-null.
const BaseActor* player() {
    return Player::Instance.get();
}

} // namespace

// Defined here, where BaseMovementBrain is a complete type: the header only forward-declares it,
// and destroying the unique_ptr mb needs the full class.
Bot::Bot() = default;
Bot::~Bot() = default;

// ---------------------------------------------------------------- set-up

void Bot::Awake() {
    if (!ai)
        ai = getComponent<engine::PathAgent>();
    if (!ai)
        engine::Log::error("Bot: no path agent; the bot cannot move", this);
}

// Has to run before Init, which hands currentGoal to the brain factory. Without a level the speed
// is 0 and the goal stays killAll. The contact range is 0 until the last line here copies the
// template value.
void Bot::Start() {
    BotNames* names = BotNames::Instance.get();
    botName = names ? names->GetRandomName(true) : "Bot " + std::to_string(botIndex);
    const CurrentLevel* level = CurrentLevel::get();
    defaultSpeed = level ? level->levelSettings().botSpeed : 0.f;
    if (ai)
        ai->setMaxSpeed(defaultSpeed);
    if (level)
        currentGoal = level->goal();
    digSpeed = ActorLinks::powerUps().digSpeed;
    setDetectCollisionsRange(_detectCollisionsRange);
}

void Bot::InitNewBot(int index, int amount) {
    botIndex = index;
    botsAmount = amount;
    // Bot 1 sets itself up after 0.1 s and bot 10 after 1 s, so the tails and brains are not all
    // built in one step.
    startRoutine(InitAfterDelay(index * kInitStagger));
}

engine::Routine Bot::InitAfterDelay(double seconds) {
    co_await engine::WaitSeconds{seconds};
    Init();
}

void Bot::Init() {
    if (inited)
        return;
    // Bot 1 gets layer 11 and bot 21 gets layer 31, the last bit of the 32-bit mask. Bot 22 would
    // need layer 32, so it is refused; inited stays false and FixedUpdate keeps returning at once.
    const int layer = botIndex + 10;
    if (botIndex < 1 || layer > 31) {
        engine::Log::error(
            "Bot: bot number " + std::to_string(botIndex) + " has no layer of its own; it stays idle", this);
        return;
    }
    thisBotLayer = engine::layerBit(layer);
    maskForThisBot =
        engine::layerBit(kPlayerTailLayer) | engine::layerBit(kPowerUpLayer) | engine::layerBit(kFoodLayer);
    // For bot 2 of 3 the mask holds layers 8, 9 and 10 plus 11 to 13, and the next step takes 12
    // out again. Without that the bot's rays would meet its own tail, which shares its layer.
    for (int other = kFirstBotLayer; other <= 10 + botsAmount && other <= 31; ++other)
        maskForThisBot |= engine::layerBit(other);
    maskForThisBot &= ~thisBotLayer;
    gameObject().setLayer(layer);

    engine::GameObject* tailObject = engine::GameObject::create("Bot" + std::to_string(botIndex) + "Tail");
    tail = tailObject->addComponent<BotTail>();

    bool wearsSkin = false;
    int skin = 1;
    // About half of the bots ask for a skin. If there is no SkinsController, wearsSkin stays false
    // and the bot falls back to skin 0 with a random top material.
    if (engine::Random::value() >= 0.5f) {
        if (SkinsController* skins = SkinsController::Instance.get()) {
            wearsSkin = true;
            skin = skins->GetSkinIndexForBot();
            if (skinManager)
                skinManager->ChangeSkin(skin);
        }
    }
    if (!wearsSkin) {
        if (skinManager)
            skinManager->ChangeSkin(0);
        ChoseTopMaterial();
    }
    // Comes after the choice of looks, because the tail dresses its first parts inside this call.
    // The skin number 1 passed for a bot without a skin is not used by the tail's Dress.
    tail->InitTail(botIndex, layer, &transform(), this, wearsSkin, wearsSkin ? skin : 1,
                   wearsSkin ? nullptr : chosenMaterial);

    const CurrentLevel* level = CurrentLevel::get();
    evadePowerUps = level && level->levelSettings().botsEvadePowerups;
    // The brain gets its first point here, so the agent has somewhere to go before the first
    // physics step. The cast result is kept in a flag because CheckRays needs it every step.
    mb = BaseMovementBrain::GetBrain(currentGoal, ai, this);
    isSuicideBotBrain = dynamic_cast<SuicideBrain*>(mb.get()) != nullptr;
    mb->ChooseNewPointToTravel(false);
    swordSpeedMult = ActorLinks::powerUps().swordAmountOfBoost;
    // Set last: FixedUpdate uses mb without further set-up as soon as this is true, and a second
    // call of Init returns at the top.
    inited = true;
}

void Bot::ChoseTopMaterial() {
    ActorMaterialsController* colours = ActorMaterialsController::Instance.get();
    engine::MaterialPtr m = colours ? colours->GetRandomMaterial() : nullptr;
    if (!m)
        return;
    chosenMaterial = m;
    SwapMaterialSlots(renderersToSwapMaterials, materialIndex, m);
}

// ---------------------------------------------------------------- every physics step

void Bot::FixedUpdate() {
    // The brain chooses first, then the rays may override its destination with food or kill the
    // bot. That is why IsDead is asked again after CheckRays: a dead bot must not dodge or evade.
    if (!inited || IsDead() || !mb)
        return;
    if (!IsDigging())
        mb->ControlChoosingPoints();
    // Worms meet only while the match is played.
    if (CurrentLevel::stage() == eLevelStage::game)
        CheckRays();
    if (IsDead())
        return;
    if (!inShovelMode && !IsDigging())
        mb->CheckDodgeSave();
    if (evadePowerUps)
        mb->CheckEvadePowerUp();
    InitPlumeOnce();
}

// Tried again each step until a level in splatoonMode is found; plumeInited is set only then, so
// the plume is made once. It runs after Init, when the skin whose colour it takes has been chosen.
// White is used if no material is found.
void Bot::InitPlumeOnce() {
    if (plumeInited)
        return;
    const CurrentLevel* level = CurrentLevel::get();
    if (!level || !level->levelSettings().splatoonMode)
        return;
    plumeInited = true;
    glm::vec4 color(1.f);
    if (skinManager && skinManager->ActiveSkin())
        if (auto* renderer = skinManager->ActiveSkin()->getComponentInChildren<engine::Renderer>(true))
            if (renderer->sharedMaterial())
                color = renderer->sharedMaterial()->color;
    PlumeController::CreateFor(*this, color);
    LosePartsFromPlume::AddTo(*this);
}

void Bot::CheckRays() {
    const engine::Transform& tr = transform();
    const glm::vec3 origin = tr.position();
    engine::RaycastHit hit;
    // The dodge check and the power-up check later this step look along the
    // same ray: when the dodge check is due, this ray looks as far as its ray
    // does, so that the physics world answers both of them from this cast.
    const bool dodgeDue = !inShovelMode && !IsDigging() && mb && mb->DodgeSaveDue();
    const float reach =
        dodgeDue ? std::max(kContactRayLength, BaseMovementBrain::kDodgeRayLength) : kContactRayLength;
    // The longer cast can report something between 5 and 8 units away, which is no contact. A hit
    // at 6.5 therefore skips ProcessHit, and a suicide bot still looks to its sides.
    if (engine::Physics::raycast(origin, tr.forward(), hit, reach, maskForThisBot, true) &&
        hit.distance <= kContactRayLength && ProcessHit(hit))
        return;
    // Only a suicide bot looks to its sides; a bot that has just died looks no more.
    if (!isSuicideBotBrain || IsDead())
        return;
    if (engine::Physics::raycast(origin, tr.right(), hit, kContactRayLength, maskForThisBot, true) &&
        ProcessHit(hit))
        return;
    // Needed because ProcessHit returns false after an ordinary deadly contact, so its result
    // alone would let the left ray be cast for a dead bot.
    if (IsDead())
        return;
    if (engine::Physics::raycast(origin, -tr.right(), hit, kContactRayLength, maskForThisBot, true))
        ProcessHit(hit);
}

// The argument is the killer of this bot, not the victim. Any killer other than the player is
// ignored, so callers can pass whoever won the contact, including null.
void Bot::CreditPlayerKill(const BaseActor* actor) {
    if (!actor || actor != player())
        return;
    if (Player* p = Player::Instance.get())
        if (p->tracker)
            p->tracker->TrackAction(EActionType::WormKilled);
}

bool Bot::ProcessHit(const engine::RaycastHit& hit) {
    engine::GameObject* other = hit.gameObject();
    if (!other)
        return true;

    // Food ahead: head for a point one unit beyond it.
    if (!isSuicideBotBrain && mb && !mb->chaseTarget && other->compareTag("Point")) {
        // The flag keeps later rays from moving the destination to other food while this chase
        // lasts. From (0,0,0) with a hit at (0,0,3) the goal becomes (0,0,4). The length test
        // avoids dividing by zero when the hit lies on the bot itself.
        mb->chaseTarget = true;
        const glm::vec3 here = transform().position();
        const glm::vec3 d = hit.point - here;
        const float length = glm::length(d);
        if (ai)
            ai->setDestination(hit.point + (length > 1e-6f ? d / length : glm::vec3(0.f)));
    }

    // Too far away or not a worm: nothing to decide, yet true is returned, so food or a distant
    // worm ahead also spares a suicide bot its side rays.
    if (hit.distance > detectCollisionsRange() || !isWormTag(*other))
        return true;

    // From here on at most one of part and actor is set: part for a tail with an owner, actor for
    // a head.
    ActorTailPart* part = other->getComponent<ActorTailPart>();
    BaseActor* owner = part ? part->thisActor.get() : nullptr;
    // A part that belongs to nobody is no worm's tail.
    if (!owner)
        part = nullptr;
    BaseActor* actor = part ? nullptr : other->getComponent<BaseActor>();

    // In rage mode a tail hit kills the tail's owner, unless the owner is raging too or is the
    // player; then this bot dies instead. A head hit kills the other worm whatever its mode.
    if (inRageMode) {
        if (part) {
            if (!owner->inRageMode && owner != player()) {
                owner->DieBy(this);
            } else {
                const bool byPlayer = owner == player();
                DieBy(owner);
                if (byPlayer)
                    CreditPlayerKill(owner);
            }
            return true;
        }
        if (actor) {
            actor->DieBy(this);
            return true;
        }
        return false;
    }
    // With the shovel a tail is only cut at the part that was hit and its owner lives on. A head
    // dies unless it is raging, in which case this bot dies.
    if (inShovelMode) {
        if (part) {
            owner->SplitTail(other);
            return true;
        }
        if (actor) {
            if (!actor->inRageMode) {
                actor->DieBy(this);
            } else {
                DieBy(actor);
                CreditPlayerKill(actor);
            }
            return true;
        }
        return false;
    }
    // Without rage or shovel, touching another worm's head or tail is fatal to this bot alone. The
    // false result does not stop the rays; the caller's IsDead checks do.
    DieBy(part ? owner : actor);
    CreditPlayerKill(part ? owner : actor);
    return false;
}

// ---------------------------------------------------------------- eating

void Bot::OnTriggerEnter(engine::Collider& other) {
    // A collider may already be on its way out when the event arrives, for instance after being
    // eaten in the same step, so nothing is taken from it then.
    if (!other.isAlive() || other.isDestroyPending())
        return;
    engine::GameObject& object = other.gameObject();
    if (!object.isAlive())
        return;
    if (object.compareTag("Point"))
        EatPoint(object);
    else if (object.compareTag("PowerUp"))
        TakePowerUp(object);
}

void Bot::EatPoint(engine::GameObject& point) {
    // Touching the trigger is not enough: a point that is not ahead of the head stays uneaten.
    if (!WormMouth::IsAhead(transform(), point.transform()))
        return;
    ActivateEatAnim();
    WormMouth::Swallow(*this, point, WormMouth::ScoreForScale(point.transform().localScale()));
}

void Bot::TakePowerUp(engine::GameObject& object) {
    WormMouth::Take(*this, object);
}

// The score is offered under both goal kinds, whatever the level's goal is. The tail grows one
// part per count, so 0 adds none.
void Bot::AddScoreAndTail(int score, int tailPartsCount) {
    CurrentLevel::creditGoal(this, eLevelGoal::killAll, score);
    CurrentLevel::creditGoal(this, eLevelGoal::collectPoints, score);
    if (BotTail* t = tail.get())
        for (int i = 0; i < tailPartsCount; ++i)
            t->AddPart();
}

// ---------------------------------------------------------------- the contract

float Bot::actorSpeed() const {
    return ai ? ai->maxSpeed() : 0.f;
}

void Bot::setActorSpeed(float value) {
    if (!ai)
        return;
    const float d = defaultSpeed;
    float target = value;
    // With a default of 2, a request of 2.05 counts as a return to normal and is used as it is. A
    // request of 3 is replaced while a boost lasts: a sword bonus of 1.5 gives 3.5, and a plume
    // factor of 2 gives 4 with or without the sword. Without a boost, 3 stays 3.
    if (std::fabs(value - d) >= 0.1f) {
        const bool sword = hasActivePowerUpOfKind(PowerUpKind::sword);
        if (sword && boostedFromPlume)
            target = d * plumeSpeedMult;
        else if (sword)
            target = d + swordSpeedMult;
        else if (boostedFromPlume)
            target = d * plumeSpeedMult;
    }
    // The running tween is ended before the new one starts, so that two tweens never drive the
    // agent's speed at once.
    speedTween.complete();
    engine::PathAgent* agent = ai;
    speedTween =
        engine::tweens::to([agent] { return agent->maxSpeed(); }, [agent](float v) { agent->setMaxSpeed(v); },
                           target, kSpeedTweenDuration, agent);
}

void Bot::setLevelGoalScore(int value) {
    // Zero is accepted. With a score of 3, a loss of 5 would ask for -2 and leave the score at 3.
    if (value < 0)
        return;
    _levelGoalScore = value;
}

int Bot::GetScore() {
    return IsDead() ? scoreOnDeath : levelGoalScore();
}

void Bot::SetScale(float scaleFactor) {
    scaleTween_.kill();
    scaleTween_ = engine::tweens::scale(transform(), scaleFactor, kScaleTweenDuration);
    if (BotTail* t = tail.get())
        t->SetScale(scaleFactor);
}

void Bot::SplitTail(engine::GameObject* tailPart) {
    if (BotTail* t = tail.get())
        t->SplitAt(tailPart);
}

void Bot::KillLastTailPart() {
    if (BotTail* t = tail.get())
        t->KillLastPart();
}

void Bot::StartColorBlending(float blendingDuration) {
    if (_colorBlender)
        _colorBlender->StartBlending(blendingDuration);
}

void Bot::EnableSpeedFX(bool isActive) {
    if (speedFX)
        speedFX->setActive(isActive);
}

void Bot::EnableCrown(bool enable) {
    if (_crown)
        _crown->setActive(enable);
}

void Bot::ChangeSkin(int skinIndex) {
    if (skinManager)
        skinManager->ChangeSkin(skinIndex);
}

void Bot::ActivateEatAnim() {
    if (_animator)
        _animator->setTrigger(Eat);
}

bool Bot::chasing() const {
    return mb && mb->chaseTarget;
}

// ---------------------------------------------------------------- death

void Bot::Die() {
    // A bot dies once (two contacts in one step cannot kill it twice).
    if (IsDead())
        return;
    // The tail shares the bot's layer, so clearing this bit takes both the head and the parts left
    // behind out of the player's rays.
    if (Player* p = Player::Instance.get())
        p->raycastMask &= ~thisBotLayer;
    if (BotsController* controller = BotsController::Instance.get())
        controller->RemoveBot(this);
    // GetScore switches to scoreOnDeath as soon as the bot is dead, so the score must be stored
    // before botDied is told. Later changes to the goal score no longer show.
    setIsDead(true);
    scoreOnDeath = levelGoalScore();
    if (BotTail* t = tail.get())
        t->deadPartIndex = 0;
    if (const auto& died = BotsController::links.botDied)
        died(botName, GetScore());
    gameObject().setActive(false);
}

// ---------------------------------------------------------------- digging

void Bot::Dig() {
    // The agent is stopped before the routine starts, so that it does not steer the bot while the
    // routine moves it.
    if (ai)
        ai->setCanMove(false);
    setIsDigging(true);
    startRoutine(DigRoutine());
}

// An ordinary function, not a coroutine: the rules are filled in at once, so exitLook is the
// reverse of the heading at the moment of Dig. The leading :: picks the free DigRoutine; without
// it the name would mean this member. The effect fields go in by address, so the routine works on
// the bot's own.
engine::Routine Bot::DigRoutine() {
    DigRules rules;
    rules.mask = engine::layerBit(kLevelLayer);
    rules.exitLook = -transform().forward();
    rules.holdFarGround = true;
    rules.turnForwardShortest = true;
    rules.settleWhereAgentSteps = true;
    rules.fxSeconds = kDigFxSeconds;
    return ::DigRoutine(*this, DigGear{ai, digSpeed, &digOutFx, &spawnedFxGO, &fxSpawned}, rules);
}
