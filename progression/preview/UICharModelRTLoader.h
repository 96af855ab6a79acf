#pragma once
// UICharModelRTLoader — one character as a live model inside a menu
// screen: a unit made from the template under m_ModelBase, on the loader's
// own layer (the screen's camera draws only that layer into its image),
// scaled, kept still, and on a tap performing a random skill or its
// transform.
//
// Routines, one step per frame: the creation (Create3DModel) takes over
// and releases the previous model and load reference, then loads the
// record's resources through its reference count and shows the model once
// its display model is prepared; the action (EnuModelDoAction) picks
// n = Random::Range(0, 100) mod (skills + extra), where extra is 1 when the
// unit is not transformed and can transform. A definition without skills
// that cannot transform has nothing to choose from: no action, and taps
// are taken again at once. A new request stops the running routine; a
// superseded load releases its reference and shows nothing: the next
// creation steps it to its end before its own load, then gives its
// reference back. The loader holds at most one model and one load
// reference once that is done.
//
// m_CanAcceptAction is true when no load or action runs. A shown model
// hands the walk reporter "preview: <charInfoId> ready" (MenuWalkReport).

#include <memory>

#include "combat/unit/Unit.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class CharAttrib;
class CharInfo;

class UICharModelRTLoader : public engine::Component {
    BD_REFLECT_OBJECT(UICharModelRTLoader)
public:
    static constexpr float MODEL_BASE_HEIGHT = 2.4f;  // the model stands at this height less its body height

    engine::Ref<Unit> m_UnitTemplate;           // the player unit the preview is made from
    engine::Ref<engine::Transform> m_ModelBase; // the anchor; everything below it is on the loader's layer

    CharInfo* m_TargetInfo() const { return m_TargetInfoValue; }
    void m_TargetInfo(CharInfo* info) { m_TargetInfoValue = info; }
    const std::shared_ptr<CharAttrib>& m_TargetAttrib() const { return m_TargetAttribValue; }
    void m_TargetAttrib(std::shared_ptr<CharAttrib> attrib) { m_TargetAttribValue = std::move(attrib); }
    engine::Transform* m_UnitTransform() const { return m_UnitTransformValue.Get(); }
    bool m_CanAcceptAction() const { return m_CanAcceptActionValue; }
    void m_CanAcceptAction(bool value) { m_CanAcceptActionValue = value; }

    std::shared_ptr<CharAttrib> m_CharAttrib;  // the record whose resources are held or loading
    bool m_CharAttribLoadRes = false;          // one load reference of m_CharAttrib is held

    // Shows a definition's fresh character; the definition already shown
    // does nothing.
    void SetCharInfo(CharInfo* info, float scale);
    // Shows an owned character (a copy of it); always reloads.
    void SetCharAttrib(const std::shared_ptr<CharAttrib>& attrib, float scale);
    // The tap: an action when taps are taken.
    void ModelAnimation();

    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Restart(float scale);
    engine::Routine Create3DModel(float scale);
    engine::Routine EnuModelDoAction();
    void DestroyModel();

    CharInfo* m_TargetInfoValue = nullptr;
    std::shared_ptr<CharAttrib> m_TargetAttribValue;
    engine::Ref<engine::Transform> m_UnitTransformValue;
    bool m_CanAcceptActionValue = true;
    engine::Routine m_Load;                   // the running load of m_LoadRecord's resources, if any
    std::shared_ptr<CharAttrib> m_LoadRecord;  // the record that load is for
};
