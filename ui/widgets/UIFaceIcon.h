#pragma once
// UIFaceIcon — a character's (or stage's) face with its element, rarity
// frame and stars. Every part but the fields is optional: a face without a
// rarity frame simply skips it. When the template leaves m_EmptyTexture
// empty, the first Reset takes the face image's current picture as it.

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/widgets/UICharRareStarBar.h"

class CharAttrib;
class CharInfo;
class StageInfo;

class UIFaceIcon : public engine::Component {
    BD_REFLECT_OBJECT(UIFaceIcon)
public:
    engine::Ref<engine::RawImage> m_FaceIcon;         // the face picture, or none
    engine::Ref<UICharElementType> m_ElementType;     // element, or none
    engine::Ref<UICharRareImage> m_RareMask;          // rarity frame, or none
    engine::Ref<UICharRareStarBar> m_RareStarBar;     // stars, or none
    engine::Ref<engine::Texture2D> m_EmptyTexture;    // shown when there is no face

    void SetCharInfo(CharInfo* info);
    void SetCharAttrib(CharAttrib* attrib);
    void SetStageInfo(StageInfo* stage);
    void Reset();

private:
    void SetFace(engine::Texture2D* texture);
};
