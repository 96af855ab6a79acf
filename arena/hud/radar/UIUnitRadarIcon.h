#pragma once
// Zestrun::UIUnitRadarIcon — an arena radar icon: placed with its pivot on
// the host rectangle's border at an edge position ((x, y) in [-1, 1], one of
// them on the border), and turned towards that border (about the forward
// axis: top 0, right 270, bottom 180, left 90 degrees). A face is applied
// only when it changes; before its first frame a new icon faces the top.
//
// Zestrun::UIUnitRadarIconWDesc — the variant with a description: it never
// rotates; it shows exactly the arrow of its face and moves its pivot so
// that it lies inside the border.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Zestrun {

class UIUnitRadarIcon : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarIcon)
public:
    enum class RADAR_DIRECTION : int32_t { FACE_NONE = 0, FACE_TOP = 1, FACE_RIGHT = 2, FACE_BOT = 3, FACE_LEFT = 4 };

    RADAR_DIRECTION m_OldDir = RADAR_DIRECTION::FACE_NONE;
    engine::Ref<engine::RectTransform> rectTransform;

    void SetViewportPos(const engine::Vector3& viewportEdgePos);
    virtual void SetFaceDirection(RADAR_DIRECTION dir);
    static engine::Quaternion RadarFaceDirToQuaternion(RADAR_DIRECTION dir);

protected:
    void OnCreated() override;
    void OnStarted() override;
};

void Reflect(engine::EnumBuilder<UIUnitRadarIcon::RADAR_DIRECTION>& e);

class UIUnitRadarIconWDesc : public UIUnitRadarIcon {
    BD_REFLECT_OBJECT(UIUnitRadarIconWDesc)
public:
    engine::Ref<engine::Transform> m_TopArrowImage;
    engine::Ref<engine::Transform> m_RightArrowImage;
    engine::Ref<engine::Transform> m_BotArrowImage;
    engine::Ref<engine::Transform> m_LeftArrowImage;
    engine::Ref<engine::Image> m_DescImage;

    void SetFaceDirection(RADAR_DIRECTION dir) override;
};

}  // namespace Zestrun
