#pragma once
// Added by the bus to the scene object of each subscribing component (one
// per object, shared by its components). It keeps the object's
// subscriptions in step with the object: disabling the object suspends those
// that do not keep receiving while disabled, enabling it resumes them, and
// destroying it ends them all.
#include <memory>
#include <vector>

#include "foundation/herald/HeraldInternalManager.h"
#include "foundation/herald/ListenerData.h"
#include "platform/core/Component.h"

namespace Kelp::Herald::Core {

class HeraldHelper : public engine::Component {
public:
    void Initialize(std::shared_ptr<HeraldInternalManager> internalManager);
    void AddHandler(const ListenerData& data);
    // Removes the first equal entry.
    void RemoveHandler(const ListenerData& data);
    bool IsEmpty() const { return handlers.empty(); }
    const std::vector<ListenerData>& Handlers() const { return handlers; }

    // Shown in a scene inspector (HeraldSettings::showHelper); the engine has
    // no inspector, tools may read it.
    bool visibleInInspector = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<ListenerData> handlers;
    std::shared_ptr<HeraldInternalManager> manager;
};

} // namespace Kelp::Herald::Core
