/*
 * Places a radar icon on its host's border from an edge position and shows which border it is on.
 * SetViewportPos picks the face, passes it to the virtual SetFaceDirection and then moves the
 * anchors, so a subclass changes only how a face looks. m_OldDir holds the face last applied and
 * lets both versions of SetFaceDirection skip repeated work. Placement needs the rectTransform
 * that OnCreated caches; while it is null only the face changes.
 */
#include "arena/hud/radar/UIUnitRadarIcon.h"

#include "engine/core/object/GameObject.h"
#include "engine/math/Vector2.h"

BD_REGISTER_TYPE(Zestrun::UIUnitRadarIcon)
BD_REGISTER_TYPE(Zestrun::UIUnitRadarIconWDesc)
BD_REGISTER_TYPE(Zestrun::UIUnitRadarIcon::RADAR_DIRECTION)

namespace Zestrun {

using Dir = UIUnitRadarIcon::RADAR_DIRECTION;

void Reflect(engine::EnumBuilder<Dir>& e) {
    e.Value("FACE_NONE", Dir::FACE_NONE)
        .Value("FACE_TOP", Dir::FACE_TOP)
        .Value("FACE_RIGHT", Dir::FACE_RIGHT)
        .Value("FACE_BOT", Dir::FACE_BOT)
        .Value("FACE_LEFT", Dir::FACE_LEFT);
}

void UIUnitRadarIcon::Reflect(engine::TypeBuilder<UIUnitRadarIcon>& type) { type.Base<engine::Component>(); }

void UIUnitRadarIcon::OnCreated() { rectTransform = engine::RectTransform::Cast(transform()); }

// m_OldDir starts as FACE_NONE, so this first call gets past the unchanged-face check and really
// applies the top face.
void UIUnitRadarIcon::OnStarted() { SetFaceDirection(Dir::FACE_TOP); }

engine::Quaternion UIUnitRadarIcon::RadarFaceDirToQuaternion(Dir dir) {
    switch (dir) {
        case Dir::FACE_TOP: return engine::Quaternion::AngleAxis(0, engine::Vector3::forward);
        case Dir::FACE_RIGHT: return engine::Quaternion::AngleAxis(270, engine::Vector3::forward);
        case Dir::FACE_BOT: return engine::Quaternion::AngleAxis(180, engine::Vector3::forward);
        case Dir::FACE_LEFT: return engine::Quaternion::AngleAxis(90, engine::Vector3::forward);
        default: return engine::Quaternion::identity;
    }
}

void UIUnitRadarIcon::SetFaceDirection(Dir dir) {
    if (dir == m_OldDir) return;
    m_OldDir = dir;
    transform()->SetRotation(RadarFaceDirToQuaternion(dir));
}

// The x border is tested before the y border, so the corner (1, 1) faces right. A point strictly
// inside both ranges keeps the current face.
void UIUnitRadarIcon::SetViewportPos(const engine::Vector3& edge) {
    Dir face = m_OldDir;
    if (edge.x <= -1)
        face = Dir::FACE_LEFT;
    else if (edge.x >= 1)
        face = Dir::FACE_RIGHT;
    else if (edge.y <= -1)
        face = Dir::FACE_BOT;
    else if (edge.y >= 1)
        face = Dir::FACE_TOP;
    SetFaceDirection(face);
    if (engine::RectTransform* rect = rectTransform.Get()) {
        // Maps [-1, 1] to the anchor range [0, 1]: the edge (0.1, 1) becomes (0.55, 1). Equal
        // minimum and maximum anchors with a zero offset put the pivot on that point at any host
        // size.
        const engine::Vector2 anchor((edge.x + 1) / 2, (edge.y + 1) / 2);
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetAnchoredPosition(engine::Vector2(0, 0));
    }
}

void UIUnitRadarIconWDesc::Reflect(engine::TypeBuilder<UIUnitRadarIconWDesc>& type) {
    type.Base<UIUnitRadarIcon>()
        .Field("m_TopArrowImage", &UIUnitRadarIconWDesc::m_TopArrowImage)
        .Field("m_RightArrowImage", &UIUnitRadarIconWDesc::m_RightArrowImage)
        .Field("m_BotArrowImage", &UIUnitRadarIconWDesc::m_BotArrowImage)
        .Field("m_LeftArrowImage", &UIUnitRadarIconWDesc::m_LeftArrowImage)
        .Field("m_DescImage", &UIUnitRadarIconWDesc::m_DescImage);
}

// Replaces the base version without calling it, which is why the icon stays upright and why
// m_OldDir has to be updated here too. FACE_NONE would switch all four arrows off and leave the
// pivot alone.
void UIUnitRadarIconWDesc::SetFaceDirection(Dir dir) {
    if (dir == m_OldDir) return;
    m_OldDir = dir;
    const auto show = [](const engine::Ref<engine::Transform>& arrow, bool on) {
        if (engine::Transform* t = arrow.Get()) t->gameObject()->SetActive(on);
    };
    show(m_TopArrowImage, dir == Dir::FACE_TOP);
    show(m_RightArrowImage, dir == Dir::FACE_RIGHT);
    show(m_BotArrowImage, dir == Dir::FACE_BOT);
    show(m_LeftArrowImage, dir == Dir::FACE_LEFT);
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // The pivot is the side that touches the border: (0.5, 1) at the top makes the icon hang below
    // it.
    switch (dir) {
        case Dir::FACE_TOP: rect->SetPivot(engine::Vector2(0.5f, 1)); break;
        case Dir::FACE_RIGHT: rect->SetPivot(engine::Vector2(1, 0.5f)); break;
        case Dir::FACE_BOT: rect->SetPivot(engine::Vector2(0.5f, 0)); break;
        case Dir::FACE_LEFT: rect->SetPivot(engine::Vector2(0, 0.5f)); break;
        default: break;
    }
}

}  // namespace Zestrun
