#pragma once
// DownloadItemmallData — one row of the server's item-mall section: a gift
// the server lists for a product identifier. Rows of one identifier form a
// group (DownloadItemmallDataFormated) that replaces the product's own
// grant and gift list for the run (ItemmallManager::UpdateItemmall).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/records/ResourceData.h"

class DownloadItemmallData : public ResourceData {
    BD_REFLECT_RECORD(DownloadItemmallData)

    engine::Text ProductIdentifier;  // the product the row belongs to
    engine::Text ImgUrl;             // picture of the product's group
    int32_t GroupId = 0;             // the group's number
    int32_t Index = 0;               // the row's number within its group
    int32_t PurchasedCount = 0;      // -1: with every purchase; n >= 1: with the n-th purchase only
};

// The rows of one product identifier with its picture.
class DownloadItemmallDataFormated {
public:
    engine::Text ProductIdentifier;                                             // the group's identifier
    engine::Ref<engine::Texture2D> m_Texture;                                   // the downloaded picture, once there (reads m_TextureOwner)
    std::shared_ptr<engine::Texture2D> m_TextureOwner;                          // keeps the picture for as long as the group lives
    std::vector<std::shared_ptr<DownloadItemmallData>> m_DownloadItemmallDataList;  // the rows, in server order
};
