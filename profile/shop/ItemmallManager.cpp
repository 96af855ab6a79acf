/*
 * Maps product identifiers to enum values and merges downloaded gift groups into the offline
 * item-mall tables. An update matches each group to a catalogue row by identifier, ignoring case,
 * and exchanges that product's gift rows for the downloaded ones.
 */
#include "profile/shop/ItemmallManager.h"

#include <vector>

#include "profile/offline/ItemmallData.h"
#include "profile/offline/ItemmallGiftData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/services/DownloadItemmallData.h"
#include "profile/shop/OrdinalNoCase.h"

ProductIdEnum ItemmallManager::ProductIdentifierToProductIdEnum(const engine::Text& productIdentifier) {
    if (!productIdentifier) return ProductIdEnum::none;
    for (const engine::EnumValue& value : engine::TypeOf<ProductIdEnum>()->EnumValues())
        if (EqualsOrdinalNoCase(value.name, *productIdentifier)) return ProductIdEnum(value.value);
    return ProductIdEnum::none;
}

void ItemmallManager::UpdateItemmall(const std::optional<FormatedDict>& groups) {
    if (!groups) return;
    const auto products = OfflineResourceLoader::GetItemmallDataList();
    if (!products) return;
    for (const auto& [key, group] : *groups) {
        std::shared_ptr<ItemmallData> product;
        for (const auto& row : *products)
            if (row && row->ProductIdentifier && EqualsOrdinalNoCase(*row->ProductIdentifier, key)) {
                product = row;
                break;
            }
        // A group whose key matches no catalogue row is skipped and changes nothing.
        if (!product) continue;
        // This changes the catalogue row itself, not a copy, so later users of that row see the
        // type too.
        product->ResourceType = std::string("none");
        auto gifts = std::make_shared<OfflineRows<ItemmallGiftData>>();
        if (const auto old = OfflineResourceLoader::GetItemmallGiftDataList())
            for (const auto& row : *old)
                if (row && row->ItemmallId != product->Id) gifts->push_back(row);
        // The product's old rows were left out above, so repeating an update does not double its
        // gifts. A null group therefore leaves the product with no gifts.
        if (group)
            for (const auto& row : group->m_DownloadItemmallDataList)
                if (row) gifts->push_back(ItemmallGiftData::ConvertFrom(product->Id, *row));
        // The list is stored after each group, so the next group starts from the rows merged so
        // far.
        OfflineResourceLoader::SetItemmallGiftDataList(gifts);
    }
}
