/*
 * Registers the banner row with the reflection system and ties its seven members to text names.
 */
#include "profile/services/CrossExtensionGroupData.h"

BD_REGISTER_TYPE(CrossExtensionGroupData)

void CrossExtensionGroupData::Reflect(engine::TypeBuilder<CrossExtensionGroupData>& type) {
    // The names are separate strings, so renaming a member leaves its reflected name as it was.
    type.Field("Id", &CrossExtensionGroupData::Id)
        .Field("AppPackageName", &CrossExtensionGroupData::AppPackageName)
        .Field("IconURL", &CrossExtensionGroupData::IconURL)
        .Field("ImgURL", &CrossExtensionGroupData::ImgURL)
        .Field("AppURL", &CrossExtensionGroupData::AppURL)
        .Field("Duration", &CrossExtensionGroupData::Duration)
        .Field("sortOrder", &CrossExtensionGroupData::sortOrder);
}
