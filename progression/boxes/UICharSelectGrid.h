#pragma once
// UICharSelectGrid — the grid of owned characters on the party screen from
// which party members are added. It shows one UICharDragBox per owned
// character (a copy of m_SlotTemplate under m_Content), checked when the
// character is a member of the selected party group; a click on a box
// adds the character to that group (first free place) or takes it out,
// stores the group and raises the profile's selectedPartyChanged. The
// leader is never taken out of a group it is alone in: a party keeps a
// leader.
//
// The grid rebuilds its boxes when enabled and re-checks them on every
// selectedPartyChanged while enabled. Without a template or content it
// shows nothing (one error naming the grid).

#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "progression/boxes/UICharDragBox.h"

class UICharSelectGrid : public engine::Component {
    BD_REFLECT_OBJECT(UICharSelectGrid)
public:
    engine::Ref<engine::Transform> m_Content;     // parent of the boxes
    engine::Ref<UICharDragBox> m_SlotTemplate;    // the box copied per character (inactive in the scene)

    std::vector<engine::Ref<UICharDragBox>> m_Boxes;  // the boxes shown, in owned order

    // Rebuilds the boxes from the owned characters.
    void Refresh();
    // Checks the boxes of the selected group's members.
    void RefreshSelection();
    // Adds the character to the selected group or takes it out; false when
    // nothing changed.
    bool ToggleChar(const engine::Text& charUniqueId);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ClearBoxes();
    bool m_Warned = false;  // the missing part was reported
};
