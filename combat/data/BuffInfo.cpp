/*
 * Registers the buff component and binds its fields to reflection names on top of the engine
 * component base; renaming one of these strings changes the name under which the field is known.
 */
#include "combat/data/BuffInfo.h"

BD_REGISTER_TYPE(BuffInfo)

void BuffInfo::Reflect(engine::TypeBuilder<BuffInfo>& type) {
    type.Base<engine::Component>()
        .Field("modifierType", &BuffInfo::modifierType)
        .Field("modifierValue", &BuffInfo::modifierValue)
        .Field("duration", &BuffInfo::duration)
        .Field("collisionGroup", &BuffInfo::collisionGroup)
        .Field("cleanLevel", &BuffInfo::cleanLevel)
        .Field("keepAtDead", &BuffInfo::keepAtDead)
        .Field("icon", &BuffInfo::icon)
        .Field("attachmentPrefab", &BuffInfo::attachmentPrefab)
        .Field("attachBoneName", &BuffInfo::attachBoneName);
}
