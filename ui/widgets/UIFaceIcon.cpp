/*
 * Fills a face widget from a character definition, an owned character's record or a stage. Each
 * setter first calls Reset, which puts the empty picture, no element and zero rarity in place, so
 * a null source leaves a blank face. The record form then builds on the definition form and
 * overwrites the rarity.
 */
#include "ui/widgets/UIFaceIcon.h"

#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UIFaceIcon)

void UIFaceIcon::Reflect(engine::TypeBuilder<UIFaceIcon>& type) {
    type.Base<engine::Component>()
        .Field("m_FaceIcon", &UIFaceIcon::m_FaceIcon)
        .Field("m_ElementType", &UIFaceIcon::m_ElementType)
        .Field("m_RareMask", &UIFaceIcon::m_RareMask)
        .Field("m_RareStarBar", &UIFaceIcon::m_RareStarBar)
        .Field("m_EmptyTexture", &UIFaceIcon::m_EmptyTexture);
}

void UIFaceIcon::SetFace(engine::Texture2D* texture) {
    if (engine::RawImage* face = m_FaceIcon.Get()) face->SetTexture(texture);
}

void UIFaceIcon::Reset() {
    engine::RawImage* face = m_FaceIcon.Get();
    // Has to run before SetFace below, while the image still holds its authored picture. Once
    // captured, the reference is set and later resets reuse it.
    if (!m_EmptyTexture && face) m_EmptyTexture = engine::Ref<engine::Texture2D>(face->texture());
    SetFace(m_EmptyTexture.Get());
    if (UICharElementType* e = m_ElementType.Get()) e->SetByElementType(DamageElementType::NONE);
    if (UICharRareImage* r = m_RareMask.Get()) r->SetByRare(0);
    if (UICharRareStarBar* s = m_RareStarBar.Get()) {
        s->m_RareStar(0);
        s->m_MaxRareStar(0);
    }
}

void UIFaceIcon::SetCharInfo(CharInfo* info) {
    Reset();
    if (!info) return;
    engine::Texture2D* head = info->headIcon();
    // A character without a head icon falls back to the empty picture.
    SetFace(head ? head : m_EmptyTexture.Get());
    if (UICharElementType* e = m_ElementType.Get()) e->SetByElementType(info->defaultDamageElementType);
    if (UICharRareImage* r = m_RareMask.Get()) r->SetByRare(info->initRare);
    if (UICharRareStarBar* s = m_RareStarBar.Get()) {
        s->m_RareStar(info->initRare);
        s->m_MaxRareStar(info->maxRare);
    }
}

void UIFaceIcon::SetCharAttrib(CharAttrib* attrib) {
    Reset();
    if (!attrib) return;
    // Supplies face and element, but also the initial rarity, so the lines below must follow it:
    // with initRare 2 and charRare 4, the frame and stars end at 4.
    SetCharInfo(attrib->charInfo.Get());
    if (UICharRareImage* r = m_RareMask.Get()) r->SetByRare(attrib->charRare);
    if (UICharRareStarBar* s = m_RareStarBar.Get()) {
        const CharInfo* info = attrib->charInfo.Get();
        s->m_RareStar(attrib->charRare);
        s->m_MaxRareStar(info ? info->maxRare : 0);
    }
}

void UIFaceIcon::SetStageInfo(StageInfo* stage) {
    Reset();
    // A stage sets the picture alone; element, frame and stars stay as Reset left them.
    if (!stage || !m_FaceIcon) return;
    engine::Texture2D* head = stage->headIcon();
    SetFace(head ? head : m_EmptyTexture.Get());
}
