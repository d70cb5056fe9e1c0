#include "foundation/singleton/AssetRegistry.h"

namespace Kelp::EngineSingleton {

// The function-local static is built on first use, so assets can be registered even during static
// initialisation.
std::vector<std::shared_ptr<DataAsset>>& AssetRegistry::all() {
    static std::vector<std::shared_ptr<DataAsset>> assets;
    return assets;
}

void AssetRegistry::add(std::shared_ptr<DataAsset> asset) {
    if (asset)
        all().push_back(std::move(asset));
}

// Drops only the registry's references; an asset shared elsewhere stays alive.
void AssetRegistry::clear() {
    all().clear();
}

std::size_t AssetRegistry::size() {
    return all().size();
}

} // namespace Kelp::EngineSingleton
