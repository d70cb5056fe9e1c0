/*
 * Drives the player's worm. Update turns it by the joystick and gives the path agent a point
 * ahead, and the agent does the walking; FixedUpdate casts contact rays, whose hits kill, split or
 * end a worm depending on inRageMode and inShovelMode. Die chooses between a booster revival, an
 * offered second chance and the real end. The revival paths share resurrectionInvis, which stops
 * the contact rays and cuts to the tail while it is set.
 */
#include "actors/Player.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorLinks.h"
#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/ColorBlender.h"
#include "actors/DigRoutine.h"
#include "actors/MaterialSlots.h"
#include "actors/PowerUpTypes.h"
#include "actors/SkinsController.h"
#include "actors/SnakeTail.h"
#include "actors/WormMouth.h"
#include "config/CurrentLevel.h"
#include "config/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/input/Haptics.h"
#include "platform/input/Joystick.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"
#include "stats/PlayerTracker.h"

namespace {

constexpr glm::vec3 kWorldUp{0.f, 1.f, 0.f};
// Seconds the dig-out effect stays after the worm has come out.
constexpr double kDigFxSeconds = 1.0;

float playerSpeedSetting() {
    // Outside a level the speed comes from the defaults of SettingsSO.
    const CurrentLevel* level = CurrentLevel::get();
    return level ? level->generalSettings().playerSpeed : SettingsSO{}.playerSpeed;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

} // namespace

// ---------------------------------------------------------------- set-up

void Player::Awake() {
    if (!cam)
        cam = engine::Camera::main();
    Instance = this;
    // The unboosted radius. SetEatTriggerRadius multiplies this stored value, so boosts do not
    // pile up and a factor of 1 restores the original.
    defaultEatTriggerRadius = eatTrigger ? eatTrigger->radius() : 0.f;
    if (!eatTrigger)
        engine::Log::warning("Player: no eating trigger; the worm cannot eat", this);
    if (!ai)
        ai = getComponent<engine::PathAgent>();
    if (!ai)
        engine::Log::error("Player: no path agent; the worm cannot move", this);
}

void Player::OnEnable() {
    SkinsController* skins = SkinsController::Instance.get();
    if (!skins)
        return;
    // Remembers which controller was subscribed to, so that OnDisable removes the handler from
    // that same one even if Instance has changed. The handler captures this worm and must not
    // outlast it.
    skinsSubscription_ = skins;
    skinsSubscriptionId_ = skins->onPlayerSkinChanged.add([this](int index) { ChangeSkin(index); });
}

void Player::OnDisable() {
    if (SkinsController* skins = skinsSubscription_.get())
        skins->onPlayerSkinChanged.remove(skinsSubscriptionId_);
    skinsSubscription_.reset();
    skinsSubscriptionId_ = 0;
}

void Player::OnDestroy() {
    // Another player may have taken over Instance in its own Awake; that entry must stay.
    if (Instance.get() == this)
        Instance.reset();
}

void Player::Start() {
    tracker = &PlayerTracker::GetTracker("PLAYER");
    // setActorSpeed works out the boosted speeds from defaultSpeed, so it has to be filled before
    // any boost.
    defaultSpeed = playerSpeedSetting();
    if (ai)
        ai->setMaxSpeed(defaultSpeed);
    const PowerUpsSO powerUps = ActorLinks::powerUps();
    digSpeed = powerUps.digSpeed;
    swordSpeedMult = powerUps.swordAmountOfBoost;
    // SplitTail, KillLastTailPart and SetScale use this reference alone and leave the tail
    // untouched while it is empty; ChangeSkin and AddTailParts fall back to SnakeTail::Instance.
    _tail = SnakeTail::Instance;
    if (SkinsController* skins = SkinsController::Instance.get()) {
        ChangeSkin(skins->playerSkinIndex());
    } else {
        engine::Log::warning("Player: no skins controller; the worm wears the plain skin", this);
        ChangeSkin(0);
    }
    if (const CurrentLevel* level = CurrentLevel::get())
        levelScale = level->scale();
    setDetectCollisionsRange(_detectCollisionsRange);
}

// ---------------------------------------------------------------- every frame

void Player::Update() {
    // During a dig the routine sets position and rotation itself, and steering would work against
    // it.
    if (!IsDigging() && CurrentLevel::stage() != eLevelStage::menu &&
        CurrentLevel::stage() != eLevelStage::none)
        UpdatePlayerTransform(MovementControl());
    InitPlumeOnce();
}

void Player::FixedUpdate() {
    // Worms meet only while the match is played: not in the menu, not in the
    // timed pause, and not once the level has ended (a won level stays won).
    if (!IsDigging() && !resurrectionInvis && CurrentLevel::stage() == eLevelStage::game)
        CheckRays();
}

bool Player::plumeModeOn() const {
    const CurrentLevel* level = CurrentLevel::get();
    return level && level->levelSettings().splatoonMode;
}

void Player::InitPlumeOnce() {
    if (plumeInited || !plumeModeOn())
        return;
    // Set before the factory is looked up, so the set-up is tried once even when no factory is
    // registered.
    plumeInited = true;
    // The ribbon stays white when the active skin offers no material to take a colour from.
    glm::vec4 color(1.f);
    if (skinManager && skinManager->ActiveSkin())
        if (auto* renderer = skinManager->ActiveSkin()->getComponentInChildren<engine::Renderer>(true))
            if (renderer->sharedMaterial())
                color = renderer->sharedMaterial()->color;
    if (const auto& create = ActorLinks::get().createPlayerPlume)
        create(*this, color);
}

engine::Joystick& Player::input() const {
    return joystick ? *joystick : engine::Joystick::current();
}

// ---------------------------------------------------------------- steering

glm::vec3 Player::MovementControl() {
    engine::Transform& tr = transform();
    const glm::vec3 forward = tr.forward();
    // Half a unit of forward keeps the worm moving without input and softens turns: a full push
    // square to the heading at sensitivity 1 aims about 63 degrees to the side, not 90.
    glm::vec3 d = 0.5f * forward;
    const glm::vec2 j = input().direction();
    // Deflections up to 0.05 count as no input, and after the level has ended the worm just keeps
    // its heading.
    if (glm::length(j) > 0.05f && CurrentLevel::stage() != eLevelStage::levelEnd) {
        if (!cam)
            cam = engine::Camera::main();
        const glm::vec3 camRight = cam ? cam->transform().right() : glm::vec3(1.f, 0.f, 0.f);
        const glm::vec3 camUp = cam ? cam->transform().up() : kWorldUp;
        // The player's own sensitivity setting scales the tuned one.
        const float sens = controlSens * GameSettings::SteeringSensitivity();
        if (j.x != 0.f)
            d += camRight * (j.x * sens);
        if (j.y != 0.f)
            d += camUp * (j.y * sens);
        // Kept unnormalised and with the forward bias in it; Player::DigRoutine reverses it for
        // the exit direction.
        lastDir = d;
    } else {
        lastDir = forward;
    }

    // The agent's ground normal lets the worm tilt with the surface; without an agent its own up
    // stands in.
    const glm::vec3 n = ai ? ai->lastGroundHit().normal : tr.up();
    // A look direction of nothing (the stick exactly against the forward bias)
    // keeps the heading instead of turning to an arbitrary one.
    const glm::vec3 look = glm::length(lastDir) > 1e-6f ? lastDir : forward;
    const glm::quat q =
        engine::rotations::fromToRotation(tr.up(), n) * engine::rotations::lookRotation(look, n);
    const float dt = engine::World::current().time().deltaTime();
    // Each frame closes a share of the remaining angle: with a rotationSpeed of 5, a frame of 0.02
    // seconds closes a tenth. The clamp keeps a long frame from turning past the goal.
    tr.setRotation(glm::normalize(glm::slerp(tr.rotation(), q, clamp01(dt * rotationSpeed))));

    const float length = glm::length(d);
    // The stick can cancel the forward bias exactly. The zero vector avoids a division by zero and
    // makes the destination the worm's own position.
    return length > 1e-5f ? d / length : glm::vec3(0.f);
}

void Player::UpdatePlayerTransform(const glm::vec3& movementDirection) {
    if (!ai || !ai->enabled())
        return;
    // Renewed every frame, so the goal travels ahead of the worm. A range of 2 on a level scaled
    // by 1.5 puts it 3 units away.
    ai->setDestination(transform().position() + movementDirection * (raycastRange * levelScale));
}

bool Player::WormMovesToCameraDown() const {
    const engine::Camera* camera = cam ? cam : engine::Camera::main();
    if (!camera)
        return false;
    // Negative means the heading points partly down the screen; a worm moving exactly sideways
    // gives 0 and does not count.
    return glm::dot(transform().forward(), camera->transform().up()) < 0.f;
}

// ---------------------------------------------------------------- speed and scale

float Player::actorSpeed() const {
    return ai ? ai->maxSpeed() : 0.f;
}

void Player::setActorSpeed(float value) {
    if (!ai)
        return;
    // The requested value is used only when neither boost is active, and the plume boost outranks
    // the sword. With a default of 5, a swordSpeedMult of 2 (added, not multiplied) gives 7, and a
    // plumeSpeedMult of 1.5 gives 7.5.
    const bool swordActive = hasActivePowerUpOfKind(PowerUpKind::sword);
    float target = value;
    if (std::fabs(value - defaultSpeed) < 0.1f && !boostedFromPlume && !swordActive)
        target = value;
    else if (swordActive && !boostedFromPlume)
        target = defaultSpeed + swordSpeedMult;
    else if (boostedFromPlume)
        target = defaultSpeed * plumeSpeedMult;
    // Brings the running tween to its end first, so the new one starts from a settled speed and
    // two tweens do not write maxSpeed together.
    speedTween.complete();
    engine::PathAgent* agent = ai;
    speedTween =
        engine::tweens::to([agent] { return agent->maxSpeed(); }, [agent](float v) { agent->setMaxSpeed(v); },
                           target, kSpeedTweenDuration, agent);
}

void Player::SetScale(float scaleFactor) {
    // Killed, not completed: the new scaling starts from the size the worm has at this moment
    // instead of jumping to the old goal.
    scaleTween_.kill();
    scaleTween_ = engine::tweens::scale(transform(), scaleFactor, kScaleTweenDuration);
    if (SnakeTail* tail = _tail.get())
        tail->SetScale(scaleFactor);
}

// ---------------------------------------------------------------- small operations

void Player::EnableSpeedFX(bool isActive) {
    if (speedFX)
        speedFX->setActive(isActive);
}

void Player::EnableCrown(bool enable) {
    // The wish is stored apart from what is shown, so the crown can return after a revival without
    // a new call.
    crownWanted_ = enable;
    RefreshCrown();
}

void Player::RefreshCrown() {
    // The leader's crown sits on a worm one can see: not on a dead worm, not
    // over the empty place of one waiting for its second chance.
    if (_crown)
        _crown->setActive(crownWanted_ && !IsDead() && !skinHidden_);
}

void Player::ActivateEatAnim() {
    if (_animator)
        _animator->setTrigger(Eat);
}

void Player::StartColorBlending(float blendingDuration) {
    if (_colorBlender)
        _colorBlender->StartBlending(blendingDuration);
}

void Player::SplitTail(engine::GameObject* tailPart) {
    // Protects the tail from cuts by other worms during a revival. The death paths below call
    // SplitAt on the tail directly and are not held back by this.
    if (resurrectionInvis)
        return;
    if (SnakeTail* tail = _tail.get())
        tail->SplitAt(tailPart);
}

void Player::KillLastTailPart() {
    if (SnakeTail* tail = _tail.get())
        tail->KillLastPart();
}

void Player::AddScoreAndTail(int score, int tailPartsCount) {
    CurrentLevel::creditGoal(this, eLevelGoal::killAll, score);
    CurrentLevel::creditGoal(this, eLevelGoal::collectPoints, score);
    AddTailParts(tailPartsCount);
}

// ---------------------------------------------------------------- contacts

void Player::CheckRays() {
    const engine::Transform& tr = transform();
    const glm::vec3 origin = tr.position();
    const glm::vec3 forward = tr.forward();
    const glm::vec3 right = tr.right();
    // Ahead, both diagonals and both sides; nothing is cast backward.
    const glm::vec3 directions[5] = {forward, forward + right, forward - right, right, -right};
    // Nothing on the contact layers within reach in any direction: no ray can hit.
    if (!engine::Physics::mayHitWithin(origin, kContactRayLength, raycastMask, true))
        return;
    for (const glm::vec3& direction : directions) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(origin, direction, hit, kContactRayLength, raycastMask, true))
            continue;
        // A true result means the contact has been settled. Stopping here keeps several rays on
        // one worm from settling it more than once in a step.
        if (ProcessHit(hit))
            return;
    }
}

void Player::Kill(BaseActor& victim) {
    if (tracker)
        tracker->TrackAction(EActionType::WormKilled);
    victim.DieBy(this);
}

bool Player::ProcessHit(const engine::RaycastHit& hit) {
    // The rays may reach further than the worm's contact range, which the sword booster changes,
    // so the range is applied here.
    if (hit.distance > detectCollisionsRange())
        return false;
    engine::GameObject* other = hit.gameObject();
    if (!other || !(other->compareTag("EnemyTail") || other->compareTag("EnemyHead")))
        return false;

    // A tail segment leads to its owner and a head is the worm itself, so at most one of owner and
    // actor is set. The branches below rely on this to tell a tail hit from a head hit.
    ActorTailPart* segment = other->getComponent<ActorTailPart>();
    BaseActor* owner = segment ? segment->thisActor.get() : nullptr;
    BaseActor* actor = segment ? nullptr : other->getComponent<BaseActor>();

    // Rage is tested before the shovel, so it decides when both are on. A touched tail kills its
    // owner, unless that worm rages too, in which case this one dies; a touched head dies either
    // way.
    if (inRageMode) {
        if (owner) {
            if (!owner->inRageMode)
                Kill(*owner);
            else
                DieBy(owner);
        } else if (actor) {
            Kill(*actor);
        }
        return true;
    }
    // With the shovel a tail is cut at the touched segment and its owner lives on. A head is
    // killed unless it rages, which turns the death on this worm.
    if (inShovelMode) {
        if (owner) {
            owner->SplitTail(other);
        } else if (actor) {
            if (!actor->inRageMode)
                Kill(*actor);
            else
                DieBy(actor);
        }
        return true;
    }
    // With neither mode on, touching a tail or a head is fatal to this worm, and the worm touched
    // is named as the killer.
    DieBy(owner ? owner : actor);
    return true;
}

void Player::OnTriggerEnter(engine::Collider& other) {
    // Contacts of the head's separate trigger also arrive here, passed on by EatingReach.
    engine::GameObject& object = other.gameObject();
    if (object.compareTag("Point"))
        EatPoint(object);
    else if (object.compareTag("PowerUp"))
        TakePowerUp(object);
}

void Player::EatPoint(engine::GameObject& point) {
    // The trigger reaches around the head, but only points in front of the mouth are eaten.
    if (!WormMouth::IsAhead(transform(), point.transform()))
        return;
    engine::Haptics::current().light();
    ActivateEatAnim();
    // Read from the point's scale before Swallow takes the point. The tracker then counts one
    // FoodCollected for each unit of score, so a score of 3 counts three times.
    const int score = WormMouth::ScoreForScale(point.transform().localScale());
    if (tracker)
        for (int i = 0; i < score; ++i)
            tracker->TrackAction(EActionType::FoodCollected);
    WormMouth::Swallow(*this, point, score);
}

void Player::TakePowerUp(engine::GameObject& object) {
    const HeldPowerUp* powerUp = WormMouth::Take(*this, object);
    if (!tracker || !powerUp)
        return;
    if (powerUp->kind() == PowerUpKind::sword)
        tracker->TrackAction(EActionType::SwordCollected);
    else if (powerUp->kind() == PowerUpKind::shroom)
        tracker->TrackAction(EActionType::MushroomsCollected);
    else if (powerUp->kind() == PowerUpKind::dig)
        tracker->TrackAction(EActionType::DigCollected);
}

// ---------------------------------------------------------------- death

void Player::Die() {
    // A worm that has died for good cannot die again (two contacts in one step).
    if (IsDead())
        return;
    // Outside the match (menu, timed pause, ended level) nothing kills the
    // worm: a death after the win would replace the win screen by an offer
    // whose buttons lead nowhere.
    if (CurrentLevel::stage() != eLevelStage::game) {
        engine::Log::info("Player: no death in stage " + std::string(toString(CurrentLevel::stage())), this);
        return;
    }
    engine::PublisherSdk* sdk = engine::PublisherSdk::current();
    const bool adAvailable = sdk && sdk->isRewardedAvailable(kSecondChancePlacement);
    engine::Haptics::current().failure();

    // The booster comes before the advertised offer. Both revival paths set alreadyResurrected, so
    // a worm that has used either one falls through to RealDeath next time.
    if (ActorLinks::isBoosterActive(eBoosterType::secondLife) && !alreadyResurrected) {
        startRoutine(FakeDeathWithBooster());
        return;
    }
    const CurrentLevel* level = CurrentLevel::get();
    const bool leading = level && level->goalLeader() == this;
    const bool killAllGoal = level && level->goal() == eLevelGoal::killAll;
    // The offer is made from level 2 on, and only when the goal is killAll or this worm leads. A
    // worm in second place in a points level dies for good.
    if (adAvailable && !alreadyResurrected && CurrentLevel::levelNumber() > 1 && (killAllGoal || leading)) {
        FakeDeathWithRewarded();
        return;
    }
    RealDeath();
}

void Player::RealDeath() {
    // Must come before RefreshCrown, which reads IsDead to hide the crown.
    setIsDead(true);
    RefreshCrown();
    if (SnakeTail* tail = _tail.get()) {
        // Detached first, because deactivating the worm's object below would take its children out
        // of the scene with it.
        tail->gameObject().setParent(nullptr);
        tail->SplitAt(0);
    }
    gameObject().setActive(false);
    if (CurrentLevel* level = CurrentLevel::get())
        level->endLevel(false, true, false);
}

void Player::FakeDeathWithRewarded() {
    // Set before the offer, so that declining it, which makes Resurrect call Die again during
    // play, ends in RealDeath and not in a second offer.
    alreadyResurrected = true;
    if (SnakeTail* tail = _tail.get())
        tail->SplitAt(0);
    // The worm's object stays active but hidden and out of contact, so it can be brought back;
    // RealDeath deactivates it instead.
    resurrectionInvis = true;
    setActorSpeed(0.f);
    // A hidden worm must not go on eating; ResurrectionProcess enables the trigger again.
    if (eatTrigger)
        eatTrigger->setEnabled(false);
    if (skinManager)
        skinManager->EnableSkin(false);
    skinHidden_ = true;
    RefreshCrown();
    if (CurrentLevel* level = CurrentLevel::get())
        level->offerSecondChance();
}

void Player::Resurrect(bool resurrect) {
    engine::Log::warning(resurrect ? "True" : "False", this);
    // An answer that arrives after the level has ended changes nothing.
    if (CurrentLevel::stage() == eLevelStage::levelEnd)
        return;
    if (resurrect)
        startRoutine(ResurrectionProcess());
    else
        Die();
}

engine::Routine Player::ResurrectionProcess() {
    if (CurrentLevel* level = CurrentLevel::get(); level && level->botsAlive())
        level->showInGameScreen();
    setActorSpeed(playerSpeedSetting());
    // The tail is marked alive again before AddTailParts gives it three new segments.
    if (SnakeTail* tail = _tail.get())
        tail->dead = false;
    if (skinManager)
        skinManager->EnableSkin(true);
    skinHidden_ = false;
    RefreshCrown();
    AddTailParts(3);
    // For three seconds the worm is visible and can be steered, but it neither meets other worms
    // nor eats.
    co_await engine::WaitSeconds{3.0};
    resurrectionInvis = false;
    if (eatTrigger)
        eatTrigger->setEnabled(true);
}

engine::Routine Player::FakeDeathWithBooster() {
    if (ai) {
        engine::PathAgent* agent = ai;
        // Slows to half speed over 1.5 seconds, for example from 6 to 3. This tween is not kept in
        // speedTween, so setActorSpeed cannot end it; the wait of the same length below lets it
        // run out first.
        engine::tweens::to([agent] { return agent->maxSpeed(); }, [agent](float v) { agent->setMaxSpeed(v); },
                           agent->maxSpeed() * 0.5f, 1.5f, agent);
    }
    resurrectionInvis = true;
    alreadyResurrected = true;
    EnableHelmet(false);
    if (SnakeTail* tail = _tail.get())
        tail->SplitAt(3);
    SetScale(7.5f);
    co_await engine::WaitSeconds{1.5};
    setActorSpeed(playerSpeedSetting());
    // Together with the first wait, this gives five seconds without contacts.
    co_await engine::WaitSeconds{3.5};
    SetScale(kNormalScale);
    resurrectionInvis = false;
}

void Player::SetupShroomEffectOnTime(float time) {
    // A worm that is switched off, as after RealDeath, must not start the effect.
    if (!isActiveAndEnabled())
        return;
    startRoutine(ShroomEffectRoutine(time));
}

engine::Routine Player::ShroomEffectRoutine(float time) {
    inRageMode = true;
    SetScale(20.f);
    co_await engine::WaitSeconds{time};
    // A shroom still active at this point, such as one taken meanwhile, keeps the rage and the
    // size, so this older routine leaves both alone.
    if (!hasActivePowerUpOfKind(PowerUpKind::shroom)) {
        inRageMode = false;
        SetScale(kNormalScale);
    }
}

// ---------------------------------------------------------------- boosters

void Player::SetEatTriggerRadius(float multiplayer) {
    if (eatTrigger)
        eatTrigger->setRadius(defaultEatTriggerRadius * multiplayer);
}

void Player::EnableSwordBooster() {
    EnableSpeedFX(true);
    inShovelMode = true;
    // With a coefficient above 1, ProcessHit accepts contacts from further away, though never
    // beyond the ray length kContactRayLength.
    setDetectCollisionsRange(_detectCollisionsRange *
                             ActorLinks::powerUps().swordIncreaseActorRangeCoefficient);
}

void Player::AddTailParts(int amount) {
    SnakeTail* tail = _tail ? _tail.get() : SnakeTail::Instance.get();
    if (!tail)
        return;
    for (int i = 0; i < amount; ++i)
        tail->AddPart();
}

void Player::EnableHelmet(bool enable) {
    if (helmetForSecondLife)
        helmetForSecondLife->setActive(enable);
}

// ---------------------------------------------------------------- looks

void Player::ChangeSkin(int skinIndex) {
    if (skinManager)
        skinManager->ChangeSkin(skinIndex);
    SnakeTail* tail = _tail ? _tail.get() : SnakeTail::Instance.get();
    // Index 0 is the plain skin, which wears a random worm colour; any other index marks the tail
    // as custom-skinned and leaves the colour alone.
    if (skinIndex != 0) {
        if (!tail)
            return;
        tail->customSkin = true;
        SkinsController* skins = SkinsController::Instance.get();
        tail->setSkinIndex(skins ? skins->playerSkinIndex() : skinIndex);
    } else {
        if (tail)
            tail->customSkin = false;
        // Runs before setSkinIndex(0), so the tail already holds the new colour when its skin is
        // set.
        ChoseTopMaterial();
        if (tail)
            tail->setSkinIndex(0);
    }
}

void Player::ChoseTopMaterial() {
    ActorMaterialsController* colours = ActorMaterialsController::Instance.get();
    engine::MaterialPtr m = colours ? colours->GetRandomMaterial() : nullptr;
    if (!m) {
        engine::Log::warning("Player: no worm colour to wear; the head keeps its colour", this);
        return;
    }
    chosenMaterial = m;
    // Head and tail get the same material, so that the worm is of one colour.
    if (SnakeTail* tail = _tail ? _tail.get() : SnakeTail::Instance.get())
        tail->chosenMaterial = m;
    SwapMaterialSlots(renderersToSwapMaterials, materialIndex, m);
}

// ---------------------------------------------------------------- digging

void Player::Dig() {
    // The agent is stopped and the digging flag set before the routine starts; otherwise agent,
    // steering and routine would all move the worm.
    if (ai)
        ai->setCanMove(false);
    setIsDigging(true);
    startRoutine(DigRoutine());
}

engine::Routine Player::DigRoutine() {
    DigRules rules;
    rules.mask = digMask;
    // A look direction of almost no length cannot be reversed into a heading, so the worm's own
    // forward is used then.
    rules.exitLook = glm::length(lastDir) > 1e-6f ? -lastDir : -transform().forward();
    rules.waitFrameFirst = true;
    rules.fxSeconds = kDigFxSeconds;
    // The leading :: is needed because this method hides the free function of the same name. The
    // gear points at this worm's own fields, while the rules are passed by value and live on in
    // the routine.
    return ::DigRoutine(*this, DigGear{ai, digSpeed, &digOutFx, &spawnedFxGO, &fxSpawned}, rules);
}
