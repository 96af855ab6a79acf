#pragma once
// UICharDragBox — a character head of the party screen: the face, name and
// level of one owned character, and a check mark for the selected look.
// SetByCharAttrib with null clears the box (empty face, empty texts). Every
// part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;

class UICharDragBox : public engine::Component {
    BD_REFLECT_OBJECT(UICharDragBox)
public:
    engine::Ref<UIFaceIcon> m_UnitFace;             // the face
    engine::Ref<engine::UIText> m_CharName;         // the display name
    engine::Ref<engine::UIText> m_CharLevel;        // the level, in decimal
    engine::Ref<engine::GameObject> m_SelectedMark; // the check mark

    std::shared_ptr<CharAttrib> m_TargetCharAttrib;  // the owned character shown, or null

    void SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib);
    // Shows or hides the check mark.
    void IsSelected(bool selected);
    bool IsSelected() const { return m_Selected; }

private:
    bool m_Selected = false;
};
