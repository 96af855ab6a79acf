#pragma once
// UICharacterUnlockViewPanel — the unlock view: one locked box per
// character of the table the player does not own, skipping composition
// characters and, outside the debug build, those the channel's list hides.
// Built once (the channel list is read only then); a newly owned
// character's box leaves at once and the rest are sorted. A tap raises
// unlockCharEvent with the box's definition id.

#include <cstdint>
#include <memory>

#include "engine/core/events/BoundEvent.h"
#include "progression/lists/UICharListPanel.h"

class UICharacterUnlockViewPanel : public UICharListPanel {
    BD_REFLECT_OBJECT(UICharacterUnlockViewPanel)
public:
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;

    engine::Ref<engine::Transform> m_CharNotOwnedSlotGrid;  // the grid container
    SelectedTargetChangedEvent unlockCharEvent;             // the tapped definition id
    bool m_Inited = false;                                  // the boxes are built

    void OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) override;
    void OnCharUnlock(UICharSelectBox* box);
    engine::Transform* Grid() const override { return m_CharNotOwnedSlotGrid.Get(); }

    void OnStarted() override;

protected:
    void Build() override;
};
