/*
 * Paints a ribbon of points behind a worm and speeds the worm up while it stands on an older part
 * of that ribbon. CreateFor builds the object and Init loads the tuning, sets up the line and
 * registers the ribbon with the shared PlumeRibbonIndex, which has to happen before Update does
 * any work. Update then works out the anchor, checks it against the index, passes the result to
 * the worm's speed and only afterwards extends the ribbon. The line renderer holds the points,
 * while the index is told of each one and reads them through a pointer. Enabling and disabling act
 * on both the static list and the index.
 */
#include "actors/PlumeController.h"

#include <algorithm>
#include <cmath>

#include "actors/BaseActor.h"
#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "config/PlumeModeConfig.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"

namespace {

// The player's ribbon floats this much higher than a bot's.
constexpr float kPlayerHeightFactor = 1.2f;

// RGB (0..1) to hue, saturation and value (each 0..1).
glm::vec3 rgbToHsv(const glm::vec3& c) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    float h = 0.f;
    if (delta > 0.f) {
        // Hue is first measured in sixths of the circle, from the strongest channel. For (1, 0,
        // 0.5) red is strongest, so h = -0.5, then -0.083 after the division, and adding 1 wraps
        // it to 0.917.
        if (maxC == c.r)
            h = (c.g - c.b) / delta;
        else if (maxC == c.g)
            h = 2.f + (c.b - c.r) / delta;
        else
            h = 4.f + (c.r - c.g) / delta;
        h /= 6.f;
        if (h < 0.f)
            h += 1.f;
    }
    const float s = maxC > 0.f ? delta / maxC : 0.f;
    return {h, s, maxC};
}

// Hue, saturation and value to RGB; a value above 1 gives components above 1.
glm::vec3 hsvToRgbUnclamped(float h, float s, float v) {
    // Wraps hue into one turn. A tiny negative hue can round up to exactly 1, which the % 6 below
    // sends back to sector 0. With h = 0.25, s = 0.5, v = 1.2 the sector is 1.5, giving (0.9, 1.2,
    // 0.6).
    h = h - std::floor(h);
    const float sector = h * 6.f;
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// Returns a copy, default-constructed when the current level has no plume settings, so callers
// need no null check.
PlumeModeConfig plumeTuning() {
    if (const PlumeModeConfig* plume = CurrentLevel::plumeMode())
        return *plume;
    return PlumeModeConfig{};
}

} // namespace

std::vector<PlumeController*> PlumeController::Registered() {
    std::vector<PlumeController*> out;
    out.reserve(PlumeControllers.size());
    for (const engine::Ref<PlumeController>& c : PlumeControllers)
        if (PlumeController* live = c.get())
            out.push_back(live);
    return out;
}

void PlumeController::OnEnable() {
    // Dropping its own entry first prevents duplicates and moves a re-enabled controller to the
    // end, which keeps the list in enabling order.
    std::erase_if(PlumeControllers,
                  [this](const engine::Ref<PlumeController>& c) { return !c || c.get() == this; });
    PlumeControllers.emplace_back(this);
    if (ribbon_ != PlumeRibbonIndex::kNoRibbon)
        PlumeRibbonIndex::get().setEnabled(ribbon_, true);
}

void PlumeController::OnDisable() {
    std::erase_if(PlumeControllers,
                  [this](const engine::Ref<PlumeController>& c) { return !c || c.get() == this; });
    if (ribbon_ != PlumeRibbonIndex::kNoRibbon)
        if (PlumeRibbonIndex* index = PlumeRibbonIndex::find())
            index->setEnabled(ribbon_, false);
}

void PlumeController::OnDestroy() {
    if (ribbon_ != PlumeRibbonIndex::kNoRibbon)
        if (PlumeRibbonIndex* index = PlumeRibbonIndex::find())
            index->removeRibbon(ribbon_);
    ribbon_ = PlumeRibbonIndex::kNoRibbon;
}

PlumeController* PlumeController::CreateFor(BaseActor& worm, const glm::vec4& color) {
    engine::GameObject* object = engine::GameObject::create(worm.gameObject().name() + "_PLUME");
    object->addComponent<engine::LineRenderer>();
    auto* controller = object->addComponent<PlumeController>();
    controller->Init(&worm, color);
    return controller;
}

glm::vec3 PlumeController::Position() const {
    const BaseActor* a = actor.get();
    if (!a)
        return glm::vec3(0.f);
    const engine::Transform::WorldPose pose = a->transform().worldPose();
    return pose.point + pose.rotation * glm::vec3(0, 1, 0) * additionY;
}

glm::vec4 PlumeController::UpdateColor(const glm::vec4& color, float alpha) const {
    const glm::vec3 hsv = rgbToHsv(glm::vec3(color));
    return glm::vec4(hsvToRgbUnclamped(hsv.x, hsv.y, hsv.z + additionV), alpha);
}

void PlumeController::Init(BaseActor* worm, const glm::vec4& color) {
    if (isInited || !worm)
        return;
    actor = worm;
    const PlumeModeConfig tuning = plumeTuning();
    width = tuning.plumeWidth;
    additionY = tuning.additionY;
    boostCheckGap = tuning.boostCheckGap;
    boostMult = tuning.boostMult;
    drawGap = tuning.drawGap;
    additionV = tuning.additionV;
    // Player::Instance must already be set when the player's ribbon is initialised, or it gets a
    // bot's height. A tuned height of 0.3 becomes 0.36 here.
    if (worm == static_cast<BaseActor*>(Player::Instance.get()))
        additionY *= kPlayerHeightFactor;
    worm->plumeSpeedMult = boostMult;

    if (!renderer)
        renderer = getComponent<engine::LineRenderer>();
    if (!renderer)
        renderer = gameObject().addComponent<engine::LineRenderer>();
    const glm::vec4 ribbonColor = UpdateColor(color, tuning.lineAlpha);
    // An unlit, vertex-coloured look of its own for this ribbon.
    engine::MaterialPtr material = engine::Material::make(gameObject().name(), ribbonColor);
    material->transparent = true;
    renderer->sharedMaterials.assign(1, material);
    renderer->color = ribbonColor;
    renderer->width = width;
    renderer->positions.clear();
    renderer->normals.clear();

    PlumeRibbonIndex& index = PlumeRibbonIndex::get();
    // Cells twice the reach: a question then looks at no more than 2 x 2 x 2
    // cells (at the reach itself it looked at up to 27, most of them empty
    // or holding only other ribbons).
    if (index.storedPoints() == 0)
        index.setCellSize(std::max(2.f * width, 0.1f));
    // The index reads the ribbon's points from the line: each point is kept once.
    ribbon_ = index.addRibbon(worm, &renderer->positions);
    // OnEnable skips the index while there is no ribbon id, so the enabled state has to be passed
    // on here.
    index.setEnabled(ribbon_, isActiveAndEnabled());
    // The first point needs the actor, the final additionY and the ribbon id, so it comes after
    // all of them.
    AppendPoint(Position());
    isInited = true;
}

const engine::LinePoints& PlumeController::Points() const {
    static const engine::LinePoints none;
    return renderer ? renderer->positions : none;
}

void PlumeController::AppendPoint(const glm::vec3& point) {
    if (!renderer)
        return;
    renderer->positions.push_back(point);
    if (const BaseActor* a = actor.get())
        renderer->normals.push_back(a->transform().up());
    if (ribbon_ != PlumeRibbonIndex::kNoRibbon)
        PlumeRibbonIndex::get().append(ribbon_, point);
}

void PlumeController::setIsBoosted(bool value) {
    // Only a change reaches the worm; otherwise Update would send a new speed request every frame.
    if (value == isBoosted)
        return;
    isBoosted = value;
    BaseActor* a = actor.get();
    if (!a)
        return;
    // The flag is set before the request because the actor's speed rule weighs a plume boost: a
    // return to defaultSpeed must not find the boost still on.
    a->boostedFromPlume = value;
    a->setActorSpeed(value ? a->defaultSpeed * boostMult : a->defaultSpeed);
}

bool PlumeController::BoostCheck() {
    return BoostCheckAt(Position());
}

bool PlumeController::BoostCheckAt(const glm::vec3& anchor) {
    if (!renderer || ribbon_ == PlumeRibbonIndex::kNoRibbon)
        return false;
    PlumeRibbonIndex& index = PlumeRibbonIndex::get();
    // Point i counts while i < count - boostCheckGap; the index numbers the
    // points from the first one ever added.
    const long long count = static_cast<long long>(renderer->positions.size());
    // With 100 points and a gap of 15 the limit is 85, so points 0 to 84 count; with 15 points or
    // fewer nothing does.
    const long long limit = count - static_cast<long long>(boostCheckGap);
    if (limit <= 0)
        return false;
    const uint64_t indexLimit = index.firstIndex(ribbon_) + static_cast<uint64_t>(limit);
    // Tries the last deciding point and then its surroundings, since the anchor moves little
    // between frames. The full search runs only when both fail, and its failure clears
    // hasLastHit_.
    if (hasLastHit_ && (index.stillOwn(lastHit_, ribbon_, indexLimit, anchor, width) ||
                        index.nearOwn(lastHit_, ribbon_, indexLimit, anchor, width, &lastHit_)))
        return true;
    hasLastHit_ = index.findOwnPoint(ribbon_, indexLimit, anchor, width, &lastHit_);
    return hasLastHit_;
}

void PlumeController::Update() {
    if (!isInited || CurrentLevel::stage() != eLevelStage::game)
        return;
    const BaseActor* a = actor.get();
    if (!a || a->IsDead())
        return;
    // A boost changes the worm's speed, not where it stands.
    const glm::vec3 anchor = Position();
    setIsBoosted(BoostCheckAt(anchor));
    const engine::LinePoints& points = Points();
    // The empty test must come first, as back() needs a point. The spacing also gives
    // boostCheckGap its length: 15 steps of at least 0.05 put the nearest counted point 0.75
    // behind on a straight crawl, beyond a width of 0.6.
    if (points.empty() || glm::distance(points.back(), anchor) >= drawGap)
        AppendPoint(anchor);
}
