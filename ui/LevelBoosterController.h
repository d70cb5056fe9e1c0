#pragma once
// The boosters of one level scene: one-level advantages bought with a rewarded
// advertisement. It takes the player's pick from the booster buttons, asks
// the advertisement bridge for the advertisement, applies the booster to the
// player when it was watched, and then starts or resumes the match.
//
// activeBoosters is emptied when a level scene's controller is created, so a
// booster lasts one level scene (a restart starts without boosters too).
#include <functional>
#include <string>
#include <vector>

#include "config/SharedTypes.h"
#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LevelBoosterController : public engine::Component {
public:
    static constexpr float kMagnetRadiusMultiplier = 4.f;
    static constexpr int kLengthBoosterParts = 6;

    // (booster name, result handler): asks for the rewarded advertisement.
    static inline Kelp::Notification<std::string, std::function<void(bool)>> onActivateBoosterCallback;
    // An already active booster was picked again.
    static inline Kelp::Notification<> onPressSameBoosterSecondTime;
    // The boosters active in this level, in activation order.
    static inline std::vector<eBoosterType> activeBoosters;

    static inline engine::Ref<LevelBoosterController> Instance;

    // The booster picked last, waiting for the advertisement's result.
    eBoosterType chosenBooster = eBoosterType::none;

    // The booster buttons' pick.
    void SetLevelBooster(eBoosterType boosterType);
    // The advertisement's result.
    void ActivateBooster(bool activate);

    static bool IsActive(eBoosterType boosterType);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyToPlayer(eBoosterType boosterType);
    int pickSubscription_ = 0;
};
