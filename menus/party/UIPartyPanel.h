#pragma once
// The party screen and its parts.
//
// UIPartyPanel (on a direct child of the screen's object, so that the
// screen's fade messages reach it): a detail box per party place, filled
// from the selected party group without gaps (an empty place takes no box;
// the boxes after the last member are cleared), and the selection grid,
// shown only between the end of the fade-in and the start of the fade-out.
// A member shown with its new-character mark (exp above 0) has the mark
// cleared and the profile marked dirty. While enabled the platform (when
// set) is in its party pose; leaving the screen puts it back in the index
// pose and gives every group without a leader the first owned character.
//
// UIPartySelectBtn: one saved party group's button; its selected layer is
// shown while that group is the selected one; a press on another group
// selects it (a press on the selected one raises nothing).
//
// UIPartyOrderDragBox: one party place as a drag source and drop target.
// A drag from a filled place shows the shared drag layer (a face box) at
// the pointer; a drop of another place's drag box swaps the two places
// when both hold members of the selected group; anything else (a drop from
// an object that is no drag box, an empty place, a place on itself)
// changes nothing. A swap stores the group and raises selectedPartyChanged.
//
// UIGuestPanel and UIGuestSelectBox: the guest screen and its box. The
// screen does nothing; a box shows a record only once one is handed to it
// (SetByCharAttrib); its select and unlock buttons do nothing.

#include <memory>
#include <vector>

#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IDropHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharDetailBox.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/boxes/UICharSelectGrid.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;
class CharInfo;
class UI3DModelController;

class UIPartyPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIPartyPanel)
public:
    engine::Ref<UI3DModelController> m_CameraAnimationControl;  // the platform, optional
    std::vector<engine::Ref<UICharDetailBox>> m_DetailBoxArray; // one per place, in place order
    engine::Ref<UICharSelectGrid> m_SelectGrid;                 // the owned characters

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void FadeInFinish();
    void FadeOutStart();
    void UpdateDetailBoxes();
};

class UIPartySelectBtn : public engine::Component {
    BD_REFLECT_OBJECT(UIPartySelectBtn)
public:
    int32_t m_PartyIndex = 0;                     // the group this button selects
    engine::Ref<engine::Image> m_SelectedLayer;   // shown while the group is selected
    engine::Ref<engine::Image> m_PartyNumber;     // the group's number picture
    engine::Ref<engine::Image> m_Locked;          // lock cover, hidden on every refresh

    void OnEnabled() override;
    void OnDisabled() override;
    void RefreshDisplay();
    void OnButtonClicked();
};

class UIPartyOrderDragBox : public engine::Component,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler,
                            public engine::IDropHandler {
    BD_REFLECT_OBJECT(UIPartyOrderDragBox)
public:
    engine::Ref<engine::Canvas> m_UICanvas;     // converts pointer positions; optional
    int32_t m_PartyMemberIndex = 0;             // 0 leader, 1 member one, 2 member two
    engine::Ref<UICharDragBox> m_DragLayer;     // the face following the pointer, shared by the screen's boxes

    // The selected group's id at a place; none for any other place.
    static engine::Text GetCharUniqueIdByIndex(int32_t place);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;

private:
    void FollowPointer(const engine::Vector2& screen);
};

class UIGuestSelectBox;

class UIGuestPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIGuestPanel)
public:
    engine::Ref<engine::ScrollRect> m_CharSlotGrid;          // the boxes' scroll view
    engine::Ref<UIGuestSelectBox> m_SelectBoxTemplate;       // the box template

    void OnEnabled() override {}
    void RefreshDisplay() {}
};

class UIGuestSelectBox : public engine::Component {
    BD_REFLECT_OBJECT(UIGuestSelectBox)
public:
    engine::Ref<UIFaceIcon> m_UnitFace;
    engine::Ref<engine::GameObject> m_SelectedMask;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::UIText> m_CharLevel;
    engine::Ref<engine::UIText> m_CharHP;
    engine::Ref<engine::UIText> m_CharMP;
    engine::Ref<engine::UIText> m_CharPhyAtk;
    engine::Ref<engine::UIText> m_CharPhyDef;
    std::shared_ptr<CharAttrib> m_TargetCharAttrib;  // the record shown, or null
    engine::Ref<engine::GameObject> m_BtnSelect;
    engine::Ref<engine::GameObject> m_BtnUnlock;
    engine::Ref<CharInfo> m_MyCharInfo;              // the definition shown

    CharInfo* m_CharInfo() const { return m_MyCharInfo.Get(); }
    void m_CharInfo(CharInfo* info);
    void SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib);

    void OnEnabled() override;
    void OnDisabled() override;
    void RefreshDisplay();
    void UnlockGuest() {}
    void SelectGuest() {}
};
