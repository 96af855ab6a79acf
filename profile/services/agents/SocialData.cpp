/*
 * Registers the switch record with the reflection system under the field name "Enable".
 */
#include "profile/services/agents/SocialData.h"

BD_REGISTER_TYPE(SocialData)

void SocialData::Reflect(engine::TypeBuilder<SocialData>& type) { type.Field("Enable", &SocialData::Enable); }
