#pragma once
// The player's tail: a chain of pooled segments that replays the exact path
// the head took. The trail keeps head samples one segment diameter apart
// (newest first); segment i lies between samples i+1 and i. Segments come
// from the pool "BodyParts"; a loss requested during a frame is carried out
// at the next tail update, returning the lost segments to the pool and
// leaving a food point where each lay.
#include "actors/WormTail.h"
#include "platform/core/Object.h"

class ActorTailPart;

namespace engine {
class GameObject;
} // namespace engine

class SnakeTail : public WormTail {
public:
    static constexpr const char* kPoolName = "BodyParts";
    static constexpr const char* kSegmentTag = "PlayerTail";
    static constexpr int kSegmentLayer = 9;
    static constexpr int kInitialParts = 3;

    // The player's tail.
    static inline engine::Ref<SnakeTail> Instance;

    int _skinIndex = 0;
    // Every tail-part component handed to this tail, in order (for re-skinning).
    std::vector<ActorTailPart*> parts;

    SnakeTail() : WormTail(0.35f) {}

    int skinIndex() const { return _skinIndex; }
    // Re-skins every part: skin `value` with a custom skin, else skin 0 in chosenMaterial.
    void setSkinIndex(int value);

    // Marks every segment from the given one on for loss; the first segment
    // always stays, a segment not in the tail marks nothing.
    void SplitAt(engine::GameObject* dieAfterThisPart);
    // Marks every segment from index on for loss (0: the whole tail). Two
    // losses asked for before the next update: the larger one is carried out.
    void SplitAt(int index);
    // Marks the last segment for loss when the tail has 3 or more.
    void KillLastPart();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

protected:
    const char* PoolName() const override { return kPoolName; }
    const char* PartTag() const override { return kSegmentTag; }
    int PartLayer() const override { return kSegmentLayer; }
    BaseActor* Owner() const override;
    // Needs the head; after a whole loss the first new segment lays the
    // trail down again on the head (the resurrected worm grows anew).
    bool ReadyToGrow() override;
    // Skinned now and kept in parts, so that a later skin choice reaches it.
    void Dress(ActorTailPart& part) override;

private:
    void skinPart(ActorTailPart& part) const;
};
