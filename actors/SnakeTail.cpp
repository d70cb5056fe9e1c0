/*
 * Seeds the trail on the head, grows the first parts and then lets the shared WormTail step move
 * them in LateUpdate. Split requests only note an index in deadPartIndex; the next step carries
 * the loss out.
 */
#include "actors/SnakeTail.h"

#include "actors/ActorTailPart.h"
#include "actors/Player.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"

void SnakeTail::Awake() {
    Instance = this;
}

void SnakeTail::Start() {
    if (!_snakeHead) {
        engine::Log::error("SnakeTail: no head to follow; the tail stays empty", this);
        return;
    }
    // Scale and first sample come before the parts because AddPart reads both: it spawns at the
    // last sample and applies currentScale.
    currentScale = _snakeHead->lossyScale();
    positions.push_back(_snakeHead->position());
    rotations.push_back(_snakeHead->rotation());
    for (int i = 0; i < kInitialParts; ++i)
        AddPart();
}

BaseActor* SnakeTail::Owner() const {
    return Player::Instance.get();
}

bool SnakeTail::ReadyToGrow() {
    if (!_snakeHead)
        return false;
    // AddPart tests dead before it calls this, so the trail is laid down again only once dead has
    // been cleared.
    if (positions.empty()) {
        positions.push_back(_snakeHead->position());
        rotations.push_back(_snakeHead->rotation());
    }
    return true;
}

void SnakeTail::Dress(ActorTailPart& part) {
    parts.push_back(&part);
    skinPart(part);
}

void SnakeTail::skinPart(ActorTailPart& part) const {
    if (customSkin) {
        part.ChangeSkin(_skinIndex);
    } else {
        part.ChangeSkin(0);
        part.SwapMaterial(chosenMaterial);
    }
}

void SnakeTail::setSkinIndex(int value) {
    _skinIndex = value;
    for (ActorTailPart* part : parts)
        if (part)
            skinPart(*part);
}

void SnakeTail::SplitAt(engine::GameObject* dieAfterThisPart) {
    const int index = SplitIndexOf(dieAfterThisPart);
    if (index >= 0)
        SplitAt(index);
}

void SnakeTail::SplitAt(int index) {
    // The lower index wins: with 5 pending, a request for 3 replaces it and one for 7 changes
    // nothing.
    if (deadPartIndex < 0 || index < deadPartIndex)
        deadPartIndex = index;
}

void SnakeTail::KillLastPart() {
    if (PartsCount() > 2)
        SplitAt(PartsCount() - 1);
}

void SnakeTail::LateUpdate() {
    if (dead || positions.empty() || !_snakeHead)
        return;
    Step(Spacing::distance);
}
