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
    bool m_Subscribed = false;
};
