/*
 * Plays a fixed script against scene objects and logs what came of each step. OnFrame works out
 * the seconds since OnCreated and uses them in two ways: a ladder of one-off steps counted by
 * m_Done, and a walk and shadow watch that depend on the time alone. Merges finish at some later
 * frame, so Request only raises m_WaitingMerge and OnFrame polls the combiner until TellMerge can
 * speak. Shadow lines are held back while their text stays the same.
 */
#include "MeshDemoScript.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"

BD_REGISTER_TYPE(MeshDemoScript)

void MeshDemoScript::Reflect(engine::TypeBuilder<MeshDemoScript>& type) {
    type.Base<engine::Component>()
        .Field("m_Combiner", &MeshDemoScript::m_Combiner)
        .Field("m_Helmet", &MeshDemoScript::m_Helmet)
        .Field("m_Editor", &MeshDemoScript::m_Editor)
        .Field("m_Unit", &MeshDemoScript::m_Unit)
        .Field("m_Shadow", &MeshDemoScript::m_Shadow)
        .Field("m_Ring", &MeshDemoScript::m_Ring)
        .Field("m_Animation", &MeshDemoScript::m_Animation);
}

namespace {

// The format must take exactly one double. snprintf stops at the 32 bytes, so a longer number is
// cut short instead of running past the buffer.
std::string Number(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void MeshDemoScript::OnCreated() { m_Origin = engine::Time::timeAsDouble(); }

// One flag covers both requests, so however the combiner serves the pair, at most one merged line
// follows. The combiner is used unchecked here; OnFrame has tested it before calling.
void MeshDemoScript::Request() {
    m_Combiner->RequestRebuildMesh();
    m_Combiner->RequestRebuildMesh();
    m_WaitingMerge = true;
}

void MeshDemoScript::OnFrame() {
    // With one of these refs empty no step is taken, but the clock keeps running from m_Origin, so
    // overdue steps then follow on successive frames.
    if (!m_Combiner || !m_Editor || !m_Unit || !m_Shadow || !m_Ring || !m_Animation) return;
    const double t = engine::Time::timeAsDouble() - m_Origin;
    // An updated mesh counts only once no request is pending. The test comes before the steps
    // below, so a request made in this frame is looked at from the next frame on.
    if (m_WaitingMerge && m_Combiner->combinedMeshUpdated() && !m_Combiner->combinedMeshRequested()) {
        m_WaitingMerge = false;
        TellMerge();
    }
    // The else-if chain takes at most one step a frame and skips none: if a long frame lands on t
    // = 1.1 with m_Done at 1, the helmet step runs now and the mesh edit on the next frame.
    if (m_Done == 0) {
        ++m_Done;
        Request();
    } else if (m_Done == 1 && t >= 0.5) {
        ++m_Done;
        m_Combiner->SetPartOff(m_Helmet.Get());
        Request();
    } else if (m_Done == 2 && t >= 1.0) {
        ++m_Done;
        MeshEditorData& editor = *m_Editor;
        editor.loadMeshFilterData();
        // The triangle goes before the vertex, so that no remaining index refers to the vertex
        // when it is taken out.
        if (!editor.subMeshes.empty()) editor.removePrimitive(editor.subMeshes[0], 3);
        editor.removeVertex(3);
        editor.saveMeshFilterData();
        if (const engine::Mesh* mesh = editor.gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh()) {
            int channels = 0;
            // The comparison adds 1 for each channel that holds coordinates and 0 for an empty
            // one.
            for (int c = 0; c < engine::Mesh::kUVChannels; ++c) channels += mesh->UVCount(c) > 0;
            engine::Log::Info("mesh: saved " + std::to_string(mesh->vertexCount()) + " vertices " +
                              std::to_string(channels) + " uv channels");
        }
    } else if (m_Done == 3 && t >= 5.0) {
        ++m_Done;
        m_Unit->SetEulerAngles({0, 90, 0});
    } else if (m_Done == 4 && t >= 5.1) {
        ++m_Done;
        m_Unit->SetEulerAngles({0, 90, 45});
    } else if (m_Done == 5 && t >= 5.2) {
        ++m_Done;
        // Read in a later step than the turn and the roll, so at least one frame has passed for
        // the ring to follow the unit.
        const engine::Vector3 at = m_Ring->position();
        engine::Log::Info("projector: yaw " + Number("%.0f", m_Ring->eulerAngles().y) + " pos " + Number("%.2f", at.x) +
                          " " + Number("%.2f", at.z));
    } else if (m_Done == 6 && t >= 5.4) {
        ++m_Done;
        TellAnimation();
    }
    // The position is computed from the time, not added up per frame, so the frame rate does not
    // change the path: x is 4 at 1.5 s, 7 at 3 s and 10 at 4.5 s. Only x is written; y and z stay
    // as they are.
    if (t >= 1.5 && t <= 4.5) {
        engine::Vector3 at = m_Unit->position();
        at.x = float(4 + 2 * (t - 1.5));
        m_Unit->SetPosition(at);
    }
    if (t >= 1.2) TellShadow();
}

void MeshDemoScript::TellMerge() const {
    int on = 0;
    // A part counts when it has a skin and is switched on.
    for (const Zestrun::SkinnedMeshCombiner::MeshPart& p : m_Combiner->parts) on += p.skin && p.state;
    const engine::SkinnedMeshRenderer* target = m_Combiner->targetSkin();
    const engine::Mesh* mesh = target ? target->sharedMesh() : nullptr;
    if (!mesh) return;
    engine::Log::Info("mesh: merged " + std::to_string(on) + " vertices " + std::to_string(mesh->vertexCount()) +
                      " submeshes " + std::to_string(mesh->subMeshCount()) + " bones " +
                      std::to_string(target->bones().size()));
}

// The shadow as the last late frame left it.
void MeshDemoScript::TellShadow() {
    const engine::Projector* p = m_Shadow->actorShadow.Get();
    // The ray's hit on a flat top wavers around 0 by a float's last bits;
    // a height within half a hundredth of 0 is told as 0.
    const double height = std::fabs(m_Shadow->currHeight) < 0.005 ? 0.0 : m_Shadow->currHeight;
    // The formatted text is what gets compared, so changes too small to print make no new line:
    // 0.121 and 0.124 both read 0.12. Without the snap to 0 above, -0.003 would print as -0.00 and
    // count as a change.
    const std::string line = std::string("shadow: grounded ") + (m_Shadow->IsGrounded() ? "true" : "false") +
                             " height " + Number("%.2f", height) + " size " +
                             Number("%.2f", p ? p->orthographicSize() : 0);
    if (line == m_LastShadow) return;
    m_LastShadow = line;
    engine::Log::Info(line);
}

void MeshDemoScript::TellAnimation() const {
    for (const char* name : {"Stroll", "Run", "Run (original)", "Walk"}) {
        // A state that is absent gives "none" right after its name, while a state without a clip
        // still gets the full line with "clip none".
        const engine::AnimationState* s = m_Animation->GetState(name);
        if (!s) {
            engine::Log::Info(std::string("anim: ") + name + " none");
            continue;
        }
        engine::Log::Info(std::string("anim: ") + name + " clip " + (s->clip() ? s->clip()->GetName() : "none") +
                          " layer " + std::to_string(s->layer()) + " speed " + Number("%g", s->speed()));
    }
}
