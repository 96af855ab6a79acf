#pragma once
// UICharDragBox — a compact character box: face, name, level, the selection
// check mark and an optional new-character marker. It shows either a
// definition alone (m_CharInfo) or an owned character (SetByCharAttrib);
// the marker is shown for an owned character whose exp is above 0 (the
// profile sets it for a newly added one) and hidden once the box is
// selected, until the box is filled again. Every part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;
class CharInfo;

class UICharDragBox : public engine::Component {
    BD_REFLECT_OBJECT(UICharDragBox)
public:
    engine::Ref<UIFaceIcon> m_UnitFace;              // the face
    engine::Ref<engine::UIText> m_CharName;          // the display name
    engine::Ref<engine::UIText> m_CharLevel;         // the level, in decimal
    engine::Ref<engine::GameObject> m_CheckMark;     // the selection check mark
    engine::Ref<engine::GameObject> m_IsNewGroup;    // optional new-character marker

    std::shared_ptr<CharAttrib> m_TargetCharAttrib;  // the owned character shown, or null

    // Shows a definition without an owned character (null clears the box).
    void m_CharInfo(CharInfo* info);
    CharInfo* m_CharInfo() const { return m_MyCharInfo; }
    // Shows an owned character, or clears the box for null.
    void SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib);
    // Shows the check mark exactly when selected; selecting hides the
    // new-character marker.
    void IsSelected(bool selected);
    bool IsSelected() const { return m_IsSelectd; }
    // Shows the owned character again, when one is set.
    void RefreshDisplay();

    void OnEnabled() override;

private:
    bool m_IsSelectd = false;
    CharInfo* m_MyCharInfo = nullptr;
};
