#pragma once
// The resource folders: every data asset the program ships, registered by
// content (and by tests). The asset singletons load from here; a class with
// no registered asset takes the create-on-demand path of its singleton base.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/singleton/DataAsset.h"

namespace Kelp::EngineSingleton {

class AssetRegistry {
public:
    // Adds an asset; a null one is ignored.
    static void add(std::shared_ptr<DataAsset> asset);
    // Makes a T named `name`, adds it and returns it for filling in.
    template <class T> static std::shared_ptr<T> create(std::string name) {
        auto asset = std::make_shared<T>();
        asset->name = std::move(name);
        add(asset);
        return asset;
    }
    // Every registered asset that is a T (derived classes included), in
    // registration order.
    template <class T> static std::vector<std::shared_ptr<T>> getAll() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : all())
            if (auto t = std::dynamic_pointer_cast<T>(a))
                out.push_back(std::move(t));
        return out;
    }
    static void clear();
    static std::size_t size();

private:
    static std::vector<std::shared_ptr<DataAsset>>& all();
};

} // namespace Kelp::EngineSingleton
