#pragma once
// Spinner — a sample component that turns its object every frame and
// reports, once started, which object it watches.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class Spinner : public engine::Component {
    BD_REFLECT_OBJECT(Spinner)
    float m_DegreesPerSecond = 90.0f;     // turn rate about the up axis
    engine::Ref<engine::Transform> m_Watch;  // an object it looks at (a reference in content)
    int m_Frames = 0;                     // frames turned

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;
};
