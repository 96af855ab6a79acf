#pragma once
// engine::CanvasGroup — alpha, interactability and raycast blocking for a
// subtree.
//
// Effective values combine every enabled group on the object and its
// ancestors, nearest first, up to and including the first group with
// ignoreParentGroups: alpha multiplies, interactable and blocksRaycasts
// are and-ed. A group on an inactive object counts for nothing (its
// subtree is inactive too).

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public UIBehaviour {
    BD_REFLECT_OBJECT(CanvasGroup)
public:
    float m_Alpha = 1.0f;               // opacity multiplied into the subtree's graphics
    bool m_Interactable = true;         // controls below take input
    bool m_BlocksRaycasts = true;       // graphics below can be hit
    bool m_IgnoreParentGroups = false;  // groups above this one do not count

    float alpha() const { return m_Alpha; }
    void SetAlpha(float a);
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_BlocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { m_IgnoreParentGroups = v; }

    // The combined values for an object (1 / true without groups).
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);

    // Raycasters see the group come and go (its values are read live).
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
