/*
 * Registers the component and its one field, rootBoneTransform, with reflection.
 */
#include "combat/parts/BoneNameDefine.h"

BD_REGISTER_TYPE(BoneNameDefine)

void BoneNameDefine::Reflect(engine::TypeBuilder<BoneNameDefine>& type) {
    type.Base<engine::Component>().Field("rootBoneTransform", &BoneNameDefine::rootBoneTransform);
}
