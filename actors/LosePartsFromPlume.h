#pragma once
// On a worm in plume mode: measures how long the worm has stayed on other
// worms' ribbons without a break and, once that reaches
// timeOnPlumeToStartLosingParts, takes its last tail segment away every
// losingPartsInterval. Leaving the other ribbons for a single frame resets
// all three timers. The ribbons' points come from the scene's
// PlumeRibbonIndex; the answer is the one walking every other ribbon gives.
#include <vector>

#include "actors/PlumeRibbonIndex.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseActor;
class PlumeController;

class LosePartsFromPlume : public engine::Component {
public:
    engine::Ref<BaseActor> actor;
    // Touching distance.
    float width = 0.6f;
    // Seconds on other ribbons without a break.
    float timeOnOtherColor = 0.f;
    // The loss has started.
    bool alreadyLoosing = false;
    // Seconds between two lost segments.
    float losingPartsInterval = 0.2f;
    // Seconds on other ribbons before the loss starts.
    float timeToStartLosing = 1.f;
    // Seconds since the last lost segment.
    float timeWhileLoosing = 0.f;
    bool inited = false;
    // The registered controllers of other worms, refreshed at every check.
    std::vector<PlumeController*> otherPlumes;

    void Init(BaseActor* actor);
    // Adds the component to the worm's own object and initialises it.
    static LosePartsFromPlume* AddTo(BaseActor& actor);

    // The worm's own position is within width of a point of another worm's
    // registered ribbon.
    bool OnOtherRibbon();

    void Start() override;
    void Update() override;

private:
    PlumeRibbonIndex::Hit lastHit_;
    bool hasLastHit_ = false;
};
