#pragma once
// The level's pool of worm colours: the colour list shuffled once per level
// so that the first colour is not close to the level object's own colour,
// then handed out in that order, again from the start when used up.
//
// A retry of a level keeps the colours: the first colour of the level
// entered through a restart is the one the previous try started with (the
// colour the player's plain worm took), so the worm does not change colour
// when the player tries again.
//
// No worm is handed a colour close to the food's on its level (the points,
// or the preys they hunt) while another colour is left: those are passed
// over where they come up in the order. Close to the food means a CIEDE2000
// difference of 20 or less (colours that far apart read as different colours
// at a glance); while the colour-blind-safe palette is worn, also as seen
// with protanopia, deuteranopia or tritanopia.
#include <deque>
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

class WormsMaterialsSO;

class ActorMaterialsController : public engine::Component {
public:
    static inline engine::Ref<ActorMaterialsController> Instance;

    // Colour closeness (per red, green and blue) under which a first colour is
    // rejected.
    static constexpr float kLevelColorTolerance = 0.2f;
    // Reshuffles tried before the first colour unlike the level's is brought
    // to the front (or, when every colour is close to it, the order is kept).
    static constexpr int kMaxReshuffles = 32;
    // CIEDE2000 difference up to which a worm colour is close to a food's.
    static constexpr double kFoodColourDifference = 20.0;

    // The worm colours (set by the scene).
    std::shared_ptr<WormsMaterialsSO> materialsSO;
    // The level object's main material (set by the scene).
    engine::MaterialPtr thisLevelMainMaterial;
    // The colours of what the worms eat on this level (set by the scene; the
    // points' colour comes first from Awake on, see pointsColour).
    std::vector<glm::vec4> foodColours;
    // The colour of the level's points, asked for at Awake, when the level's
    // settings have been read (set by the scene; none: no points colour).
    std::function<glm::vec4()> pointsColour;
    // Colours are also judged against the food as seen with each colour-vision
    // deficiency (on while the colour-blind-safe palette is worn; set by the
    // content).
    bool foodJudgedUnderColourDeficiencies = false;
    // Colours still to hand out.
    std::deque<engine::MaterialPtr> mats;
    // Name of the first colour the last level handed out (kept for a retry).
    static inline std::string lastFirstColour;

    // The next colour material; nullptr when the list is empty.
    engine::MaterialPtr GetRandomMaterial();
    // Red, green and blue of a each within tolerance of b's (bounds included);
    // alpha is ignored.
    static bool ColorEquals(const glm::vec4& a, const glm::vec4& b, float tolerance);
    // True when a worm colour is close to this food colour (see above).
    bool IsCloseToFood(const glm::vec4& colour, const glm::vec4& food) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool firstIsCloseToLevel() const;
    bool closeToLevel(const engine::MaterialPtr& m) const;
    bool closeToFood(const engine::MaterialPtr& m) const;
    bool anyFarFromFood() const;
    void refill();

    bool handedOut_ = false; // a colour went out since the level began
};
