/*
 * Registers the item-mall row as a ResourceData with five fields of its own; the group type that
 * holds such rows is not registered here.
 */
#include "profile/services/DownloadItemmallData.h"

BD_REGISTER_TYPE(DownloadItemmallData)

void DownloadItemmallData::Reflect(engine::TypeBuilder<DownloadItemmallData>& type) {
    type.Base<ResourceData>()
        .Field("ProductIdentifier", &DownloadItemmallData::ProductIdentifier)
        .Field("ImgUrl", &DownloadItemmallData::ImgUrl)
        .Field("GroupId", &DownloadItemmallData::GroupId)
        .Field("Index", &DownloadItemmallData::Index)
        .Field("PurchasedCount", &DownloadItemmallData::PurchasedCount);
}
