#pragma once
// UICharacterPanel — the owned-character list: one box per owned character
// (profile order at the build; the first fade-in sorts them). A newly owned
// character gets its box at once, unsorted until the next sort; a tap
// raises selectedChangedEvent with the box's definition id.

#include <cstdint>
#include <memory>

#include "engine/core/events/BoundEvent.h"
#include "progression/lists/UICharListPanel.h"

class UICharacterPanel : public UICharListPanel {
    BD_REFLECT_OBJECT(UICharacterPanel)
public:
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;

    engine::Ref<engine::Transform> m_CharOwnedSlotGrid;  // the grid container
    SelectedTargetChangedEvent selectedChangedEvent;     // the tapped definition id

    void OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) override;
    void OnCharSelectChanged(UICharSelectBox* box);
    engine::Transform* Grid() const override { return m_CharOwnedSlotGrid.Get(); }

protected:
    void Build() override;

private:
    void AddBox(const std::shared_ptr<CharAttrib>& attrib);
};
