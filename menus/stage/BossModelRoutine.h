#pragma once
// LoadBossModel — the shared end of the screens' boss model routines (the
// stage-ready panel, the constellation slots): makes a fresh record of the
// boss, loads its resources through their reference count, and shows a
// copy of the unit template under `base` once its model is prepared.
//
// Rules it keeps:
// - `held` is the caller's current record: the new record is stored there
//   first; a load in progress elsewhere or a failed load logs one error
//   ("dynload charAttrib of charInfo <name> but in progress" / "... but
//   failed") and shows nothing.
// - A caller that got a newer record while this one loaded wins: this
//   record's reference is given back and nothing is shown.
// - `loaded` is set once `held`'s reference is taken; `model` names the
//   copy. The copy stands at (0, 2.4 - bodyHeight, 0) without rotation, its
//   controller and gravity off, every object under `base` on `layer`, and
//   is scaled by `scale` and shown only when it, and the record, are still
//   the caller's. A copy destroyed before its model was ready gives the
//   reference back and clears the record.
// The references must outlive the routine: pass members of the component
// that runs it.

#include <memory>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"

class CharAttrib;
class CharInfo;
class Unit;

namespace boss_model {

constexpr float MODEL_TOP = 2.4f;  // the model stands at this height minus its body

engine::Routine LoadBossModel(CharInfo* boss, float scale, Unit* unitTemplate, engine::Transform* base, int layer,
                              std::shared_ptr<CharAttrib>& held, bool& loaded, engine::Ref<engine::GameObject>& model);

}  // namespace boss_model
