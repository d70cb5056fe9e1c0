#pragma once
// Base of the game's data assets (settings records kept in the resource
// folders, what a scene editor calls a ScriptableObject).
#include <string>

namespace Kelp::EngineSingleton {

class DataAsset {
public:
    DataAsset() = default;
    virtual ~DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    // The asset's name ("" for one made in memory).
    std::string name;
    const std::string& Name() const { return name; }
};

} // namespace Kelp::EngineSingleton
