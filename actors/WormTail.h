#pragma once
// What every worm's tail does, the player's (SnakeTail) and a bot's
// (BotTail): a chain of pooled parts that replays the path the head took.
// The trail keeps head samples one part diameter apart, newest first;
// part i lies between samples i+1 and i, so between updates positions and
// rotations hold one entry more than snakeParts. A loss asked for between
// two updates is carried out at the next one: the lost parts go back to
// their pool and each leaves a food point (or a prey) where it lay.
//
// The two tails differ where their rules do, and the hooks below say how:
// the pool, tag and layer of the parts, whose parts they are, how a part is
// dressed, whether the trail can be re-seeded after a whole loss (only the
// player's tail comes back), how a new sample is spaced (the player's tail
// measures the distance to the newest sample, a bot's the squared distance
// against the diameter itself, so with 0.25 it steps at 0.5 units), how a
// second loss request meets a pending one, and the moment of the update
// (the player's after all frame updates, a bot's in the physics step).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/graphics/Material.h"

class ActorTailPart;
class BaseActor;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class WormTail : public engine::Component {
public:
    static constexpr float kScaleTweenDuration = 0.25f;

    // Colour for parts when no custom skin is worn.
    engine::MaterialPtr chosenMaterial;
    // The worm wears a skin other than 0.
    bool customSkin = false;
    // The head the tail follows.
    engine::Transform* _snakeHead = nullptr;
    // D: spacing of trail samples and parts, world units.
    float bodyPartDiametr;
    // Local scale given to every new part.
    glm::vec3 currentScale{1.f};
    // The parts, from the head backward.
    std::vector<engine::Transform*> snakeParts;
    // Trail samples, newest first; one more than snakeParts.
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    // Pending loss: -1 none, 0 the whole tail, k > 0 every part from index k on.
    int deadPartIndex = -1;
    // The whole tail has been dropped.
    bool dead = false;
    // Part count at the start of the current update.
    int s_cnt = 0;

    // Appends one part at the end, on the last sample (nothing while dead,
    // with no trail to grow on, or when the pool has none).
    void AddPart();
    int PartsCount() const { return static_cast<int>(snakeParts.size()); }
    // Tweens every part's uniform scale to scaleFactor over 0.25 s; later
    // parts take it at once.
    void SetScale(float scaleFactor);

protected:
    // How the trail measures the head's way from the newest sample.
    enum class Spacing {
        // |head - newest| >= D
        distance,
        // |head - newest|^2 >= D (the squared distance against D itself)
        squaredDistance,
    };

    explicit WormTail(float diameter) : bodyPartDiametr(diameter) {}

    // One update: follow the head, then carry out a pending loss.
    void Step(Spacing spacing);
    // The index a loss starting at this part asks for: -1 for a part not in
    // the tail, 1 for the first part (it always stays).
    int SplitIndexOf(const engine::GameObject* part) const;

    // ---- hooks ----
    virtual const char* PoolName() const = 0;
    virtual const char* PartTag() const = 0;
    virtual int PartLayer() const = 0;
    // The worm the parts belong to (their thisActor, and whose goal score a
    // cut lowers).
    virtual BaseActor* Owner() const = 0;
    // Whether a part can be added now; may lay the first sample down.
    virtual bool ReadyToGrow() = 0;
    // Puts the worm's look on a new part.
    virtual void Dress(ActorTailPart& part) = 0;

private:
    void followHead(Spacing spacing);
    void carryOutPendingLoss();
};
