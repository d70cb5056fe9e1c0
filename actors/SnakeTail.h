#pragma once
// The player's tail: a chain of pooled segments that replays the exact path
// the head took. The trail keeps head samples one segment diameter apart
// (newest first); segment i lies between samples i+1 and i. Segments come
// from the pool "BodyParts"; a loss requested during a frame is carried out
// at the next tail update, returning the lost segments to the pool and
// leaving a food point where each lay.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

class ActorTailPart;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class SnakeTail : public engine::Component {
public:
    static constexpr const char* kPoolName = "BodyParts";
    static constexpr const char* kSegmentTag = "PlayerTail";
    static constexpr int kSegmentLayer = 9;
    static constexpr int kInitialParts = 3;
    static constexpr float kScaleTweenDuration = 0.25f;

    // The player's tail.
    static inline engine::Ref<SnakeTail> Instance;

    // Colour for segments when no custom skin is worn (set by the player).
    engine::MaterialPtr chosenMaterial;
    // The player wears a skin other than 0.
    bool customSkin = false;
    int _skinIndex = 0;
    // The player's head.
    engine::Transform* _snakeHead = nullptr;
    // D: spacing of trail samples and segments, world units.
    float bodyPartDiametr = 0.35f;
    // Local scale given to every segment.
    glm::vec3 currentScale{1.f};
    // The segments, from the head backward.
    std::vector<engine::Transform*> snakeParts;
    // Trail samples, newest first; one more than snakeParts.
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    // Every tail-part component handed to this tail, in order (for re-skinning).
    std::vector<ActorTailPart*> parts;
    // Pending loss: -1 none, 0 the whole tail, k > 0 every segment from index k on.
    int deadPartIndex = -1;
    // The whole tail has been dropped; no growth until cleared.
    bool dead = false;
    // Segment count at the start of the current update.
    int s_cnt = 0;

    int skinIndex() const { return _skinIndex; }
    // Re-skins every part: skin `value` with a custom skin, else skin 0 in chosenMaterial.
    void setSkinIndex(int value);

    // Appends one segment at the end (nothing while dead or when the pool has none).
    void AddPart();
    int PartsCount() const { return static_cast<int>(snakeParts.size()); }
    // Tweens every segment's scale over 0.25 s; later segments take it at once.
    void SetScale(float scaleFactor);
    // Marks every segment from the given one on for loss; the first segment
    // always stays, a segment not in the tail marks nothing.
    void SplitAt(engine::GameObject* dieAfterThisPart);
    // Marks every segment from index on for loss (0: the whole tail).
    void SplitAt(int index);
    // Marks the last segment for loss when the tail has 3 or more.
    void KillLastPart();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void skinPart(ActorTailPart& part) const;
    void carryOutPendingLoss();
};
