#pragma once
// The worm colours: a data asset holding the materials the actor looks hand
// out to worms wearing the plain skin. The content fills it.
#include <vector>

#include "foundation/singleton/DataAsset.h"
#include "platform/graphics/Material.h"

class WormsMaterialsSO : public Kelp::EngineSingleton::DataAsset {
public:
    std::vector<engine::MaterialPtr> materials;
};
