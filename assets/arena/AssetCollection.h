#pragma once
// AssetCollection — authored lists of assets in named groups, searched by
// group name and asset name.
//
// Only the first group of a name is searched, and names compare exactly
// (case-sensitive). Entries are assets of any registered asset kind (the
// registry has no reference type above both assets and templates).

#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class AssetCollection : public engine::Component {
    BD_REFLECT_OBJECT(AssetCollection)
public:
    class AssetGroup {
        BD_REFLECT_RECORD(AssetGroup)
    public:
        std::string groupName;                          // the group's name
        std::vector<engine::Ref<engine::Asset>> assets; // its assets, in authored order
    };

    std::vector<AssetGroup> groups;  // the groups, in authored order

    // The first asset named assetName in the first group named groupName; none otherwise.
    engine::Object* searchAsset(const std::string& groupName, const std::string& assetName) const;
};
