#pragma once
// UICharSelectGrid — the party screen's grid of owned characters: one
// UICharDragBox per owned character (in the profile's order), checked when
// the character is a member of the current party group, ordered by battle
// point, highest first. A tap on a box takes its character out of the
// group or adds it at the first free place; a full group changes nothing.
// The stored group raises the profile's party-changed event, on which the
// grid rebuilds.
//
// Boxes live under m_Content (the grid's own object when unset) and are
// reused in child order between rebuilds; missing ones are copies of
// m_SlotTemplate. Without a template the grid shows nothing (one error
// naming the grid).

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "progression/boxes/UICharDragBox.h"

class UICharSelectGrid : public engine::Component {
    BD_REFLECT_OBJECT(UICharSelectGrid)
public:
    engine::Ref<engine::Transform> m_Content;   // parent of the boxes; the grid itself when unset
    engine::Ref<UICharDragBox> m_SlotTemplate;  // the box template (inactive in the scene)

    std::vector<engine::Ref<UICharDragBox>> m_Boxes;  // the boxes in use, in owned order

    // Rebuilds the boxes from the profile, then sorts them.
    void UpdateCharDragBox();
    // Orders every child box (inactive ones too) by battle point, highest
    // first; equal battle points keep their relative order.
    void SortGroup();
    // The tap on a box showing the character with that unique id.
    void OnCharSelectChanged(UICharDragBox* box, const engine::Text& charUniqueId);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Transform* Parent() const;
    bool m_Warned = false;  // the missing template was reported
};
