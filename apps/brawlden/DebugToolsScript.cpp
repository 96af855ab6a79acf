/*
 * Exercises the debug tools in a scene and logs one set of results for each. OnStarted prepares
 * the simulated camera and the echo peer, and OnFrame logs the rate and traffic texts whenever
 * they change. Beside that runs a fixed sequence of steps: each step function returns false to be
 * tried again next frame, or true to hand over to the next one. A tool that is not in the scene
 * counts as done, so the sequence does not hang on it.
 */
#include "DebugToolsScript.h"

#include <cstdio>

#include "debug/AnimationViewer.h"
#include "debug/DrawColliderWire.h"
#include "debug/EchoTest.h"
#include "debug/NavMeshTest.h"
#include "debug/arena/DebugPanel.h"
#include "debug/arena/DrawColliderWire.h"
#include "debug/arena/TestQRCode.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/CameraDeviceDriver.h"
#include "engine/render/gizmos/GizmoDriver.h"
#include "engine/render/gizmos/GizmoRecorder.h"
#include "engine/render/gui/GUIRecorder.h"
#if BD_HAVE_WS_PEER
#include "tests/servers/ws/EchoPeer.h"
#endif
#if BD_HAVE_QRCODEGEN
#include "tests/ui/QrCodeFrames.h"
#endif

BD_REGISTER_TYPE(DebugToolsScript)

void DebugToolsScript::Reflect(engine::TypeBuilder<DebugToolsScript>& type) {
    type.Base<engine::Component>()
        .Field("m_FPSText", &DebugToolsScript::m_FPSText)
        .Field("m_FPSMesh", &DebugToolsScript::m_FPSMesh)
        .Field("m_Panel", &DebugToolsScript::m_Panel)
        .Field("m_Viewer", &DebugToolsScript::m_Viewer)
        .Field("m_NavMesh", &DebugToolsScript::m_NavMesh)
        .Field("m_Wire", &DebugToolsScript::m_Wire)
        .Field("m_ArenaWire", &DebugToolsScript::m_ArenaWire)
        .Field("m_QRCode", &DebugToolsScript::m_QRCode)
        .Field("m_Echo", &DebugToolsScript::m_Echo)
        .Field("m_QRText", &DebugToolsScript::m_QRText);
}

namespace {

void Line(const std::string& text) { engine::Log::Info("debug: " + text); }

// A null or switched-off marker reads "none", which keeps a point that was not found apart from
// one at the origin.
std::string Point(const engine::Transform* marker) {
    if (!marker || !marker->gameObject()->activeSelf()) return "none";
    const engine::Vector3 p = marker->position();
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

}  // namespace

DebugToolsScript::DebugToolsScript() = default;
DebugToolsScript::~DebugToolsScript() = default;

void DebugToolsScript::OnStarted() {
    // The phone's rear camera, and the player's yes to the permission.
    engine::CameraDeviceDriver::SetDevices({{"Rear", false}});
    // The device list and the permission answer are in place before StartScan, so the scan finds a
    // camera and an answer from its first request.
    engine::CameraDeviceDriver::SetPermissionAnswer(engine::PermissionAnswer::Grant);
    if (Zestrun::TestQRCode* qr = m_QRCode.Get()) qr->StartScan();
    if (EchoTest* echo = m_Echo.Get()) {
#if BD_HAVE_WS_PEER
        // The peer is created first because its address goes into the test's url, and the url is
        // set before the object is switched on.
        m_Peer = std::make_unique<testing_ws::WsEchoPeer>();
        echo->url = m_Peer->Url("/echo");
#else
        engine::Log::Warning("DebugToolsScript: this build has no local echo peer; the echo test tries " + echo->url);
#endif
        echo->gameObject()->SetActive(true);
    }
}

void DebugToolsScript::OnFrame() {
    ++m_Frames;
    // The traffic panel hides itself before the first frame; a developer
    // shows it and starts its display.
    if (m_Frames == 1) {
        if (Zestrun::DebugPanel* panel = m_Panel.Get()) {
            panel->gameObject()->SetActive(true);
            panel->StartRoutine(panel->PrintLog());
        }
    }
    // Only a changed text is logged, so a rate that holds steady over many frames gives one line.
    if (const engine::UIText* t = m_FPSText.Get(); t && t->text() != m_LastRate) {
        m_LastRate = t->text();
        Line("fps " + m_LastRate);
    }
    if (const engine::TextMesh* t = m_FPSMesh.Get(); t && t->text() != m_LastMeshRate) {
        m_LastMeshRate = t->text();
        Line("fps " + m_LastMeshRate);
    }
    const Zestrun::DebugPanel* panel = m_Panel.Get();
    if (const engine::UIText* t = panel ? panel->m_DebugText.Get() : nullptr; t && t->text() != m_LastTraffic) {
        m_LastTraffic = t->text();
        Line("traffic " + m_LastTraffic);
    }
    // Steps that are ready finish in the same frame, one after another. The loop ends because each
    // true moves m_Step forward and Done returns false.
    while (TryStep()) {
    }
}

bool DebugToolsScript::TryStep() {
    bool done = false;
    switch (m_Step) {
        case Step::Viewer: done = Viewer(); break;
        case Step::NavMesh: done = NavMesh(); break;
        case Step::Gizmos: done = Gizmos(); break;
        case Step::QRCode: done = QRCode(); break;
        case Step::Echo: done = Echo(); break;
        case Step::Done: return false;
    }
    // Moving on by adding one relies on the Step values being consecutive, in running order, with
    // Done right after Echo. A new step needs its place in the enum, a case above and a name in
    // OnDestroyed.
    if (done) m_Step = static_cast<Step>(static_cast<int>(m_Step) + 1);
    return done;
}

// The last GUI pass: the viewer is the scene's only GUI handler.
bool DebugToolsScript::Viewer() {
    if (!m_Viewer) return true;
    // A later slider replaces an earlier one, so the last one recorded is reported.
    const engine::GUIDraw* slider = nullptr;
    for (const engine::GUIDraw& d : engine::GUIRecorder::draws())
        if (d.kind == engine::GUIDrawKind::HorizontalSlider) slider = &d;
    // No slider means no GUI pass with the viewer has been recorded yet; the step waits and logs
    // no labels either.
    if (!slider) return false;
    char text[64];
    std::snprintf(text, sizeof text, "viewer slider %g", static_cast<double>(slider->rect.width));
    Line(text);
    for (const engine::GUIDraw& d : engine::GUIRecorder::draws())
        if (d.kind == engine::GUIDrawKind::Label) Line("viewer label " + d.text);
    return true;
}

// The probe has placed its markers in a frame of its own.
bool DebugToolsScript::NavMesh() {
    const NavMeshTest* probe = m_NavMesh.Get();
    if (!probe) return true;
    // On the first frame the markers may not be placed, so the earliest reading is on the second.
    if (m_Frames < 2) return false;
    Line("navmesh near " + Point(probe->nearPoint.Get()) + " hit " + Point(probe->rayHitPoint.Get()));
    return true;
}

// One gizmo pass for each copy with the other switched off.
bool DebugToolsScript::Gizmos() {
    struct Copy {
        const char* name;
        engine::Component* component;
    };
    const Copy copies[] = {{"DrawColliderWire", m_Wire.Get()}, {"Zestrun::DrawColliderWire", m_ArenaWire.Get()}};
    for (const Copy& copy : copies) {
        // With both copies present there are two passes and two lines; a missing copy is passed
        // over and the other still gets its own.
        if (!copy.component) continue;
        for (const Copy& other : copies)
            if (other.component && other.component != copy.component) other.component->SetEnabled(false);
        // When no gizmo pass is drawn the line is left out, but the step still finishes.
        if (engine::GizmoDriver::DrawGizmos()) {
            using engine::GizmoKind;
            using engine::GizmoRecorder;
            char text[160];
            std::snprintf(text, sizeof text, "gizmos %s cubes %d spheres %d lines %d meshes %d", copy.name,
                          GizmoRecorder::Count(GizmoKind::WireCube), GizmoRecorder::Count(GizmoKind::WireSphere),
                          GizmoRecorder::Count(GizmoKind::Line), GizmoRecorder::Count(GizmoKind::WireMesh));
            Line(text);
        }
        // Both are switched on again after each pass, so the next copy is enabled when its turn
        // comes and both are on at the end.
        for (const Copy& other : copies)
            if (other.component) other.component->SetEnabled(true);
    }
    return true;
}

// Once the camera is open, a frame with the code in view; the line is the
// first result the test shows for it.
bool DebugToolsScript::QRCode() {
    Zestrun::TestQRCode* qr = m_QRCode.Get();
    if (!qr) return true;
    // The step takes at least two calls. The first one made while the test is scanning feeds the
    // frame and returns false; later calls wait for a text to show.
    if (!m_FrameFed) {
        if (!qr->m_IsScanning) return false;
        const int side = Zestrun::TestQRCode::kCamSize;
#if BD_HAVE_QRCODEGEN
        engine::CameraDeviceDriver::SetFrame("Rear", side, side, qr_frames::Frame(side, side, m_QRText));
#else
        engine::Log::Warning("DebugToolsScript: this build draws no QR codes; the camera shows a blank frame");
        engine::CameraDeviceDriver::SetFrame("Rear", side, side,
                                             std::vector<engine::Color32>(size_t(side) * size_t(side)));
#endif
        m_FrameFed = true;
        qr->ClearLog();
        // Ends this frame's turn, so the test gets time to read the picture before its text is
        // looked at.
        return false;
    }
    const engine::UIText* shown = qr->m_DisplayText.Get();
    if (!shown || shown->text().empty()) return false;
    Line("qr " + shown->text());
    // A wrong reading is logged as an error and still completes the step, so the echo result is
    // not held up by it.
    if (shown->text() != m_QRText)
        engine::Log::Error("DebugToolsScript: the QR test read \"" + shown->text() + "\" from the code of \"" +
                           m_QRText + "\"");
    qr->StopScan();
    return true;
}

// The first reply echoes the plain greeting; the second is the answer to
// the test's first counted one.
bool DebugToolsScript::Echo() {
    const EchoTest* echo = m_Echo.Get();
    if (!echo) return true;
    // Two replies are needed because index 1 is read below; with one reply the step waits.
    if (echo->m_Replies.size() < 2) return false;
    Line("echo " + echo->m_Replies[1]);
    return true;
}

void DebugToolsScript::OnDestroyed() {
    // Indexed by the step's number, so the names have to stand in the order of the Step values.
    static const char* const kNames[] = {"viewer", "navmesh", "gizmos", "qr", "echo"};
    // A run that ends early names the step it was stuck on. Stopping while no code has been read,
    // for example, reports "no qr result".
    if (m_Step != Step::Done)
        engine::Log::Error(std::string("DebugToolsScript: no ") + kNames[static_cast<int>(m_Step)] +
                           " result before the run ended");
    // The echo's connection goes before its peer does.
    if (EchoTest* echo = m_Echo.Get(); echo && echo->m_Socket) echo->m_Socket->Close();
    m_Peer.reset();
}
