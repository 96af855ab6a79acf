/*
 * Registers the banner record with its server row only; the textures and their owners are not
 * reflected.
 */
#include "profile/services/CrossExtensionGroupDataFormatted.h"

BD_REGISTER_TYPE(CrossExtensionGroupDataFormatted)

void CrossExtensionGroupDataFormatted::Reflect(engine::TypeBuilder<CrossExtensionGroupDataFormatted>& type) {
    type.Field("m_CrossExtensionGroupData", &CrossExtensionGroupDataFormatted::m_CrossExtensionGroupData);
}
