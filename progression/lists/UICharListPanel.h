#pragma once
// UICharListPanel — what the two character lists share: a grid container
// whose children are UICharSelectBox items made from a template, the box
// order (UICharSelectBox::CompareTo) and the screen's fade messages.
//
// The boxes are built once, before the first frame, and hidden with the
// grid. "FadeOutStart" detaches the grid from its parent (keeping its world
// placement, its parent and sibling index remembered) and hides it;
// "FadeInFinish" puts it back, redraws and sorts every box and shows it.
// Deactivation hides the grid too. A shard quantity change while enabled
// redraws the boxes of that shard's character and sorts the list.
//
// A box that is removed leaves the grid at once (inactive, unparented)
// before it is destroyed, so sorts and sibling indices never see it.
// Without a grid or template the screen stays empty (one error naming the
// missing reference's path).
//
// After each sort of a shown list it hands the walk reporter one line per
// box in sibling order (MenuWalkReport): "box: <screen> <index>
// <charInfoId> level=<text> shards=<text> fill=<0.00> marks=<shown marks
// of check,unlock,cannot,try,super, or ->".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "progression/boxes/UICharSelectBox.h"

class CharAttrib;

class UICharListPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICharListPanel)
public:
    engine::Ref<UICharSelectBox> m_CharSelectBoxTemplate;  // the box template
    engine::Ref<engine::Transform> m_GridParent;           // the grid's parent while detached
    int32_t m_SlibingIndex = 0;                            // the grid's sibling index while detached

    // Orders every box (inactive ones too) by CompareTo and sets their
    // sibling indices.
    void SortGroup();
    void FadeOutStart();
    void FadeInFinish();
    // Redraws the boxes of the shard item's character, then sorts.
    void OnItemShardChanged(int32_t itemId);
    // Redraws the owned character of that definition, when it is owned.
    void OnCharAttribUpdated(int32_t charInfoId);
    virtual void OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) = 0;

    // The boxes in sibling order (inactive ones too).
    std::vector<UICharSelectBox*> Boxes() const;
    // The grid container (the subclass's authored field).
    virtual engine::Transform* Grid() const = 0;

    void OnStarted() override;
    void OnDestroyed() override;
    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Builds the boxes (before the first frame).
    virtual void Build() = 0;
    // A new box under the grid, active, or null without grid or template.
    UICharSelectBox* MakeBox(bool locked);
    // Takes a box out of the grid at once and destroys it.
    static void RemoveBox(UICharSelectBox* box);

private:
    void Report();
    bool PlaceFromTheBack(std::vector<engine::Transform*>& order, const std::vector<UICharSelectBox*>& sorted);
    bool PlaceFromTheFront(std::vector<engine::Transform*>& order, const std::vector<UICharSelectBox*>& sorted);
    // The boxes just read or sorted (m_BoxRefs) are the grid's as it stands.
    void Remember(engine::Transform* grid) const;
    bool m_Subscribed = false;

    // The boxes found on the grid's children, kept while the grid's list of
    // children is unchanged (its hierarchy stamp), and a table of the box of
    // each child (open addressing by the child's address), so that a
    // reordered grid is read again without searching each child's
    // components. A slot whose box is gone or has moved reads as unknown.
    struct BoxOf {
        const engine::Transform* child = nullptr;
        engine::Ref<UICharSelectBox> box;
    };
    mutable engine::Ref<engine::Transform> m_BoxesGrid;
    mutable uint64_t m_BoxesStamp = 0;
    mutable std::vector<engine::Ref<UICharSelectBox>> m_BoxesCache;
    mutable std::vector<BoxOf> m_BoxOfChild;  // a power of two of slots, or none
    mutable size_t m_KnownCount = 0;          // boxes in the table
    // The live box found on that child before, or null.
    const engine::Ref<UICharSelectBox>* KnownBox(const engine::Transform* child) const;
    // The table of the boxes just read (m_BoxList, m_BoxRefs).
    void KnowBoxes() const;
    // Kept between calls so that a sort allocates nothing of its own.
    struct SortEntry {
        UICharSelectBox::SortKey key;
        size_t index;  // into m_BoxList / m_BoxRefs
    };
    mutable std::vector<UICharSelectBox*> m_BoxList;
    mutable std::vector<engine::Ref<UICharSelectBox>> m_BoxRefs;  // m_BoxList's references
    std::vector<engine::Ref<UICharSelectBox>> m_SortedRefs;
    std::vector<SortEntry> m_Entries;
    std::vector<engine::Transform*> m_Order;
    // The boxes in sibling order, in m_BoxList with their references in
    // m_BoxRefs (valid until the next call).
    std::vector<UICharSelectBox*>& CurrentBoxes() const;
};
