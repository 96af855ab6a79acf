#pragma once
// DebugToolsScript — the runner of the debug tools scene. It feeds the
// tools what a developer would (the traffic panel's start, a camera with a
// QR code in view, the local echo peer's address) and logs what each one
// shows:
//
//   debug: fps <text>                 each change of either frame-rate text
//   debug: traffic <text>             each change of the traffic panel
//   debug: viewer slider <width>      the animation viewer's slider, then
//   debug: viewer label <text>        its labels, from the GUI pass
//   debug: navmesh near <x y z> hit <x y z>   the probe's two markers
//   debug: gizmos <copy> cubes <n> spheres <n> lines <n> meshes <n>
//                                     a gizmo pass for each outline copy alone
//   debug: qr <text>                  what the QR test decoded
//   debug: echo <reply>               the echo's reply to its first counted greeting
//
// The lines from "viewer" on come once each, in that order, whatever order
// their results arrive in; the rates and the traffic follow the clock. A
// decoded text other than the one drawn, or a result missing when the run
// ends, is an error.

#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIText.h"

class AnimationViewer;
class DrawColliderWire;
class EchoTest;
class NavMeshTest;
namespace Zestrun {
class DebugPanel;
class DrawColliderWire;
class TestQRCode;
}  // namespace Zestrun
namespace testing_ws {
class WsEchoPeer;
}

class DebugToolsScript : public engine::Component {
    BD_REFLECT_OBJECT(DebugToolsScript)
public:
    DebugToolsScript();
    ~DebugToolsScript() override;

    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    engine::Ref<engine::UIText> m_FPSText;            // UIFPSText's text
    engine::Ref<engine::TextMesh> m_FPSMesh;          // FPSTextMesh's text
    engine::Ref<Zestrun::DebugPanel> m_Panel;         // started on the first frame
    engine::Ref<AnimationViewer> m_Viewer;
    engine::Ref<NavMeshTest> m_NavMesh;
    engine::Ref<DrawColliderWire> m_Wire;             // the campaign copy
    engine::Ref<Zestrun::DrawColliderWire> m_ArenaWire;  // the arena copy
    engine::Ref<Zestrun::TestQRCode> m_QRCode;
    engine::Ref<EchoTest> m_Echo;                     // on an inactive object, woken with the peer's address
    std::string m_QRText = "BRAWLDEN-DEBUG-TOOLS";    // the text of the code put before the camera

private:
    enum class Step { Viewer, NavMesh, Gizmos, QRCode, Echo, Done };
    bool TryStep();  // logs the current step's lines when its result is in
    bool Viewer();
    bool NavMesh();
    bool Gizmos();
    bool QRCode();
    bool Echo();

    Step m_Step = Step::Viewer;
    int m_Frames = 0;               // frames run
    bool m_FrameFed = false;        // the code's frame reached the camera
    std::string m_LastRate, m_LastMeshRate, m_LastTraffic;
    std::unique_ptr<testing_ws::WsEchoPeer> m_Peer;  // the local echo peer, where the build has it
};
