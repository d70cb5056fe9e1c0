#pragma once
// One worm's plume ribbon in plume mode: every frame of the game stage the
// worm leaves a point behind (at least drawGap after the last one), and the
// ribbon is drawn as a line renderer through those points. A worm back on its
// own older ribbon (any point but the newest boostCheckGap ones within its
// width) is boosted: its speed becomes defaultSpeed × boostMult through the
// actor's speed rule; leaving the ribbon ends the boost.
//
// The ribbon's points are also kept in the scene's PlumeRibbonIndex, so the
// boost check (and the other worms' loss check, LosePartsFromPlume) looks only
// at the points around the worm; the decisions are the same as walking the
// whole ribbon.
#include <glm/glm.hpp>
#include <vector>

#include "actors/PlumeRibbonIndex.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/LinePoints.h"

class BaseActor;

namespace engine {
class LineRenderer;
}

class PlumeController : public engine::Component {
public:
    // Every enabled plume controller, in the order enabled (entries of
    // destroyed controllers are skipped by every reader).
    static inline std::vector<engine::Ref<PlumeController>> PlumeControllers;

    // The ribbon: world points, oldest first.
    engine::LineRenderer* renderer = nullptr;
    // The worm that paints it.
    engine::Ref<BaseActor> actor;
    // Height of the ribbon above the worm along its up vector.
    float additionY = 0.3f;
    // Newest points that do not count for the boost.
    int boostCheckGap = 15;
    float boostMult = 2.f;
    // Least distance between two consecutive points.
    float drawGap = 0.05f;
    // Added to the HSV value of the worm's colour.
    float additionV = 0.2f;
    // Ribbon width; also the reach of the boost check.
    float width = 0.6f;
    bool isInited = false;
    bool isBoosted = false;

    // Sets the ribbon up once (later calls do nothing): the tuning, the
    // actor's plumeSpeedMult, the line's material, colour and width, and its
    // first point.
    void Init(BaseActor* actor, const glm::vec4& color);

    bool IsBoosted() const { return isBoosted; }
    // A change starts or ends the boost on the worm.
    void setIsBoosted(bool value);
    // The anchor: the worm's position raised additionY along its up vector.
    glm::vec3 Position() const;
    // The worm's colour with additionV added to its HSV value (not clamped)
    // and the given alpha.
    glm::vec4 UpdateColor(const glm::vec4& color, float alpha) const;

    // The boost check now: a point of the ribbon other than the newest
    // boostCheckGap within width of the anchor.
    bool BoostCheck();
    // The same with the anchor already worked out (Update needs it twice).
    bool BoostCheckAt(const glm::vec3& anchor);
    // The ribbon's points (the line renderer's), oldest first.
    const engine::LinePoints& Points() const;
    PlumeRibbonIndex::RibbonId ribbonId() const { return ribbon_; }

    // Makes the plume object of a worm: "<worm object name>_PLUME" with a
    // line renderer and an initialised controller.
    static PlumeController* CreateFor(BaseActor& actor, const glm::vec4& color);
    // The live enabled controllers, in the order enabled.
    static std::vector<PlumeController*> Registered();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void AppendPoint(const glm::vec3& point);

    PlumeRibbonIndex::RibbonId ribbon_ = PlumeRibbonIndex::kNoRibbon;
    // The point that decided the last positive boost check (tried first).
    PlumeRibbonIndex::Hit lastHit_;
    bool hasLastHit_ = false;
};
