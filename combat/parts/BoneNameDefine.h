#pragma once
// BoneNameDefine — names a display model's root bone when it is not the
// usual child called "Reference".

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class BoneNameDefine : public engine::Component {
    BD_REFLECT_OBJECT(BoneNameDefine)
public:
    engine::Ref<engine::Transform> rootBoneTransform;  // the model's root bone
};
