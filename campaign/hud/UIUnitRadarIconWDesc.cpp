/*
 * Switches a described radar icon to the screen edge it sits on. SetFaceDirection shows the
 * matching arrow and moves the pivot to that side, acting only when the direction changes.
 */
#include "campaign/hud/UIUnitRadarIconWDesc.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(UIUnitRadarIconWDesc)

void UIUnitRadarIconWDesc::Reflect(engine::TypeBuilder<UIUnitRadarIconWDesc>& type) {
    type.Base<UIUnitRadarIcon>()
        .Field("m_TopArrowImage", &UIUnitRadarIconWDesc::m_TopArrowImage)
        .Field("m_RightArrowImage", &UIUnitRadarIconWDesc::m_RightArrowImage)
        .Field("m_BotArrowImage", &UIUnitRadarIconWDesc::m_BotArrowImage)
        .Field("m_LeftArrowImage", &UIUnitRadarIconWDesc::m_LeftArrowImage)
        .Field("m_DescImage", &UIUnitRadarIconWDesc::m_DescImage);
}

void UIUnitRadarIconWDesc::SetFaceDirection(RADAR_DIRECTION dir) {
    if (dir == m_OldDir) return;
    // Remembered so that repeated calls with the same direction cost nothing.
    m_OldDir = dir;
    using enum RADAR_DIRECTION;
    const struct {
        engine::Transform* arrow;
        RADAR_DIRECTION dir;
    } arrows[] = {{m_TopArrowImage.Get(), FACE_TOP},
                  {m_RightArrowImage.Get(), FACE_RIGHT},
                  {m_BotArrowImage.Get(), FACE_BOT},
                  {m_LeftArrowImage.Get(), FACE_LEFT}};
    // FACE_NONE matches no entry, so it hides all four arrows.
    for (const auto& a : arrows)
        if (a.arrow) a.arrow->gameObject()->SetActive(a.dir == dir);
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // The pivot is the point of the rectangle that lies on the icon's position, from 0 to 1 per
    // axis. For FACE_RIGHT, {1, 0.5} puts the middle of the right side there, so the picture
    // extends to the left.
    switch (dir) {
        case FACE_TOP: rect->SetPivot({0.5f, 1}); break;
        case FACE_RIGHT: rect->SetPivot({1, 0.5f}); break;
        case FACE_BOT: rect->SetPivot({0.5f, 0}); break;
        case FACE_LEFT: rect->SetPivot({0, 0.5f}); break;
        // Keeps the last pivot, so the icon doesn't shift.
        case FACE_NONE: break;
    }
}
