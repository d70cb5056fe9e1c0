/*
 * Keeps a queue of worm colours and hands them out one request at a time. OnEnable shuffles the
 * list in materialsSO, settles which colour leads and fills the queue; GetRandomMaterial takes
 * from the front and refills from the same list when the queue runs dry. The level's colour
 * decides who leads, while food colours are judged at each request. The static lastFirstColour
 * outlives the component and carries the leading colour into a restarted level.
 */
#include "actors/ActorMaterialsController.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "actors/WormsMaterialsSO.h"
#include "config/CurrentLevel.h"
#include "foundation/ListExtention.h"
#include "platform/graphics/ColourDifference.h"
#include "platform/services/Log.h"

void ActorMaterialsController::Awake() {
    Instance = this;
    if (pointsColour)
        foodColours.insert(foodColours.begin(), pointsColour());
}

bool ActorMaterialsController::ColorEquals(const glm::vec4& a, const glm::vec4& b, float tolerance) {
    // The channels are judged separately, not as one distance: at tolerance 0.2, differences of
    // 0.15 in all three pass, but 0.3 in one alone fails.
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

bool ActorMaterialsController::firstIsCloseToLevel() const {
    if (!materialsSO || materialsSO->materials.empty() || !thisLevelMainMaterial)
        return false;
    const engine::MaterialPtr& first = materialsSO->materials.front();
    return first && ColorEquals(first->color, thisLevelMainMaterial->color, kLevelColorTolerance);
}

bool ActorMaterialsController::closeToLevel(const engine::MaterialPtr& m) const {
    return m && thisLevelMainMaterial &&
           ColorEquals(m->color, thisLevelMainMaterial->color, kLevelColorTolerance);
}

bool ActorMaterialsController::IsCloseToFood(const glm::vec4& colour, const glm::vec4& food) const {
    for (engine::ColourVision vision : engine::kColourVisions) {
        // Normal vision is judged in either mode; the other kinds count when the flag is set, and
        // closeness under a single one is enough.
        if (vision != engine::ColourVision::normal && !foodJudgedUnderColourDeficiencies)
            continue;
        if (engine::colourDifference(engine::seenWith(vision, colour), engine::seenWith(vision, food)) <=
            kFoodColourDifference)
            return true;
    }
    return false;
}

bool ActorMaterialsController::closeToFood(const engine::MaterialPtr& m) const {
    if (!m)
        return false;
    for (const glm::vec4& food : foodColours)
        if (IsCloseToFood(m->color, food))
            return true;
    return false;
}

// Guards the skipping loop in GetRandomMaterial: if every colour were close to the food, that loop
// would drop and refill forever.
bool ActorMaterialsController::anyFarFromFood() const {
    if (!materialsSO)
        return false;
    for (const engine::MaterialPtr& m : materialsSO->materials)
        if (m && !closeToFood(m))
            return true;
    return false;
}

void ActorMaterialsController::OnEnable() {
    // Leftovers must go before refill, which appends; otherwise colours from the previous order
    // would come out first.
    mats.clear();
    handedOut_ = false;
    if (!materialsSO) {
        engine::Log::warning(
            "ActorMaterialsController: no worm colours set; worms keep their template colour", this);
        return;
    }
    ListExtention::Shuffle(materialsSO->materials);
    int reshuffles = 0;
    // A true result also proves that the list, its first entry and the level material exist, so
    // the body uses them unchecked.
    while (firstIsCloseToLevel()) {
        engine::Log::warning(materialsSO->materials.front()->name, this);
        if (reshuffles == kMaxReshuffles) {
            // Bring the first colour unlike the level's to the front; when
            // there is none, keep the order (every colour is close to it).
            std::vector<engine::MaterialPtr>& list = materialsSO->materials;
            for (size_t i = 1; i < list.size(); ++i)
                if (list[i] &&
                    !ColorEquals(list[i]->color, thisLevelMainMaterial->color, kLevelColorTolerance)) {
                    std::swap(list[0], list[i]);
                    break;
                }
            // Still true here means that the search above found nothing to swap in.
            if (firstIsCloseToLevel())
                engine::Log::warning(
                    "ActorMaterialsController: every worm colour is close to the level's; keeping " +
                        list.front()->name,
                    this);
            break;
        }
        ++reshuffles;
        ListExtention::Shuffle(materialsSO->materials);
    }
    std::vector<engine::MaterialPtr>& list = materialsSO->materials;
    // Runs after the level check and so overrides it: with "green" remembered, red, blue, green
    // becomes green, blue, red. The search starts at 1 because a match at 0 already leads.
    if (CurrentLevel::restarted() && !lastFirstColour.empty())
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i] && list[i]->name == lastFirstColour) {
                std::swap(list[0], list[i]);
                break;
            }
    if (!list.empty() && list.front())
        lastFirstColour = list.front()->name;
    refill();
}

void ActorMaterialsController::OnDisable() {
    mats.clear();
}

void ActorMaterialsController::refill() {
    if (!materialsSO)
        return;
    for (const engine::MaterialPtr& m : materialsSO->materials)
        mats.push_back(m);
}

engine::MaterialPtr ActorMaterialsController::GetRandomMaterial() {
    if (mats.empty())
        refill();
    if (mats.empty())
        return nullptr;
    // The colours are read as they are now (the palette may have changed).
    if (!foodColours.empty() && anyFarFromFood()) {
        // Ends because anyFarFromFood found a suitable entry in the list and a refill brings it
        // back. A null entry also stops it, since closeToFood is false for null.
        while (closeToFood(mats.front())) {
            mats.pop_front();
            if (mats.empty())
                refill();
        }
        // The first colour of the level stays unlike the level's when a
        // colour close to the food was passed over to reach it.
        if (!handedOut_ && closeToLevel(mats.front()))
            for (size_t i = 1; i < mats.size(); ++i)
                if (mats[i] && !closeToFood(mats[i]) && !closeToLevel(mats[i])) {
                    // Swapping keeps the displaced colour in the queue for a later worm. If no
                    // entry passes both tests, the order stays as it is.
                    std::swap(mats[0], mats[i]);
                    break;
                }
    }
    engine::MaterialPtr m = mats.front();
    mats.pop_front();
    // Overwrites the name OnEnable stored, because passing over food colours may have changed
    // which one really went out first.
    if (!handedOut_ && m)
        lastFirstColour = m->name;
    handedOut_ = true;
    return m;
}
