#pragma once
// UIUnitRadarIconWDesc — a radar icon with a picture and four arrow
// pictures: it does not turn; the arrow of the edge it sits on shows and
// the icon's pivot moves to that side, so the picture lies inside the
// screen next to its arrow. Missing arrow pictures are skipped.

#include "campaign/data/UIUnitRadarIcon.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Image;
}

class UIUnitRadarIconWDesc : public UIUnitRadarIcon {
    BD_REFLECT_OBJECT(UIUnitRadarIconWDesc)
public:
    engine::Ref<engine::Transform> m_TopArrowImage;    // arrow shown on the top edge
    engine::Ref<engine::Transform> m_RightArrowImage;  // arrow shown on the right edge
    engine::Ref<engine::Transform> m_BotArrowImage;    // arrow shown on the bottom edge
    engine::Ref<engine::Transform> m_LeftArrowImage;   // arrow shown on the left edge
    engine::Ref<engine::Image> m_DescImage;            // the picture (set in the template)

    void SetFaceDirection(RADAR_DIRECTION dir) override;
};
