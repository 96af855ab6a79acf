#pragma once
// The merge target list: one UIMergeButtonSlot per enabled composition
// entry with a target, in table order, made before the list's first frame.
// A button selects its target on the merge screen, then raises
// onMergeButtonPressed (the layout shows the merge screen). The hints are
// refreshed each time the list is enabled again.

#include <cstdint>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"

class CharInfo;
class UIMergePanel;

class UIMergeButtonSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIMergeButtonSlot)
public:
    engine::Ref<engine::RawImage> m_CharCG;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::GameObject> m_NewHints;  // the can-merge hint

    CharInfo* m_CharInfo() const { return m_Info.Get(); }
    void SetCharInfo(CharInfo* charInfo);
    // The hint of the first enabled entry of this target.
    void RefreshHints();

private:
    engine::Ref<CharInfo> m_Info;
};

class UIMergeIndexPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIMergeIndexPanel)
public:
    engine::Ref<engine::Transform> m_ButtonParent;
    engine::Ref<UIMergeButtonSlot> m_ButtonTemplate;
    engine::Ref<UIMergePanel> m_MergePanel;
    engine::BoundEvent<> onMergeButtonPressed;
    bool m_Inited = false;

    void UpdateHints();

    void OnStarted() override;
    void OnEnabled() override;
};
