#pragma once
// Puts shared materials back to their scene colours at every level start,
// undoing the colour changes an earlier level made to them.
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/graphics/Material.h"

class DefaultColorsRestorer : public engine::Component {
public:
    static inline engine::Ref<DefaultColorsRestorer> Instance;

    // The shared materials, and the colour each must have (same length).
    std::vector<engine::MaterialPtr> changingSharedMaterials;
    std::vector<glm::vec4> defaultAlbedosOfThatMaterials;

    // Material i takes colour i; entries without a partner are skipped.
    void RestoreColors();

    // Publishes the restorer and restores the colours.
    void Awake() override;
};
