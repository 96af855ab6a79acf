/*
 * Finds an asset by scanning the authored groups, then the matching group's entries, in order.
 */
#include "assets/arena/AssetCollection.h"

BD_REGISTER_TYPE(AssetCollection)

void AssetCollection::Reflect(engine::TypeBuilder<AssetCollection>& type) {
    type.Base<engine::Component>().Field("groups", &AssetCollection::groups);
}

void AssetCollection::AssetGroup::Reflect(engine::TypeBuilder<AssetCollection::AssetGroup>& type) {
    type.Field("groupName", &AssetGroup::groupName).Field("assets", &AssetGroup::assets);
}

engine::Object* AssetCollection::searchAsset(const std::string& groupName, const std::string& assetName) const {
    for (const AssetGroup& group : groups) {
        if (group.groupName != groupName) continue;
        // Empty references are skipped, and of several assets with the same name the first in
        // authored order is returned; the collection must outlive no result itself, since it hands
        // out a plain pointer.
        for (const auto& asset : group.assets)
            if (engine::Asset* a = asset.Get(); a && a->GetName() == assetName) return a;
        return nullptr;  // only the first group of the name is searched
    }
    return nullptr;
}
