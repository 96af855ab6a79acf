#pragma once
// MeshDemoScript — the mesh demo's script and narrator. On its first frame
// it asks the character's combiner for a merge twice, at 0.5 s switches the
// helmet off and asks twice again (one merge each time); at 1 s it loads
// the quad's editor data, trims one triangle and the vertex only that
// triangle used, and saves; from 1.2 s it tells the unit's blob shadow
// while walking the unit (1.5 s to 4.5 s) off the step, over the hole and
// onto the far floor; at 5 s it turns the unit a quarter and at 5.1 s rolls
// it; at 5.2 s it tells the face-down ring and at 5.4 s the unit's
// animation states after the state mods. Seconds since the scene was built.
//
// Lines, in the order things happen:
//   mesh: merged <parts> vertices <v> submeshes <s> bones <b>   each merge seen
//   mesh: saved <v> vertices <c> uv channels
//   shadow: grounded <true|false> height <h> size <s>           each change
//   projector: yaw <y> pos <x z>
//   anim: <state> clip <clip> layer <l> speed <s>   (or "anim: <state> none")

#include "engine/anim/Animation.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fx/arena/ActorShadow.h"
#include "fx/mesh/MeshEditorData.h"
#include "fx/mesh/SkinnedMeshCombiner.h"

class MeshDemoScript : public engine::Component {
    BD_REFLECT_OBJECT(MeshDemoScript)
public:
    engine::Ref<Zestrun::SkinnedMeshCombiner> m_Combiner;  // the character's combiner
    engine::Ref<engine::SkinnedMeshRenderer> m_Helmet;     // the part switched off
    engine::Ref<MeshEditorData> m_Editor;                  // the quad's editor data
    engine::Ref<engine::Transform> m_Unit;                 // the walking unit
    engine::Ref<Zestrun::ActorShadow> m_Shadow;            // its blob shadow
    engine::Ref<engine::Transform> m_Ring;                 // its face-down ring
    engine::Ref<engine::Animation> m_Animation;            // its clips

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Request();
    void TellMerge() const;
    void TellShadow();
    void TellAnimation() const;

    double m_Origin = 0;        // game time when the scene was built
    int m_Done = 0;             // scripted steps taken
    bool m_WaitingMerge = false;  // a merge was asked for and is not yet told
    std::string m_LastShadow;   // the shadow line last told
};
