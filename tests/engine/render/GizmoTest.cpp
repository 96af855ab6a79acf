// The editor gizmo pass: what Gizmos calls record with their colour and
// matrix, who is called (enabled handlers, the selected object's), that only
// a GizmoDriver runs it, and misuse.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/gizmos/GizmoDriver.h"
#include "engine/render/gizmos/GizmoRecorder.h"
#include "engine/render/gizmos/Gizmos.h"
#include "engine/render/gizmos/IEditorGizmoHandler.h"

using namespace engine;

namespace {

// A component whose two gizmo callbacks are supplied by the test as functions. Each callback notes
// its name in the shared list before running its function, so the list shows the call order even
// when that function destroys or disables other objects. An empty function or a null list is
// skipped.
class TestGizmos : public Component, public IEditorGizmoHandler {
public:
    std::function<void(TestGizmos&)> draw;      // what OnDrawEditorGizmos does
    std::function<void(TestGizmos&)> selected;  // what OnDrawEditorGizmosSelected does
    std::vector<std::string>* calls = nullptr;  // "<object>" and "<object> selected", in call order
    void OnDrawEditorGizmos() override {
        if (calls) calls->push_back(GetName());
        if (draw) draw(*this);
    }
    void OnDrawEditorGizmosSelected() override {
        if (calls) calls->push_back(GetName() + " selected");
        if (selected) selected(*this);
    }
};

class GizmoTest : public ::testing::Test {
protected:
    // Objects are called in the order they are made here, which the tests use to decide who acts
    // first. Without a draw function the component only reports its calls.
    TestGizmos* Make(const std::string& name, std::function<void(TestGizmos&)> draw = {}) {
        GameObject* go = GameObject::Create(name);
        TestGizmos* g = go->AddComponent<TestGizmos>();
        g->draw = std::move(draw);
        g->calls = &calls;
        return g;
    }

    Application app;
    LogCapture log;
    std::vector<std::string> calls;
};

TEST_F(GizmoTest, EachDrawKeepsItsShapeColourAndMatrixAndTheStateCarriesToTheNextHandler) {
    const Matrix4x4 moved = Matrix4x4::Translate(Vector3(1, 2, 3));
    // A local passed by address: it has to outlive the pass and the check that compares the
    // recorded mesh with it.
    Mesh mesh;
    Color seenBySecond;
    Matrix4x4 seenMatrix;
    Make("First", [&](TestGizmos&) {
        EXPECT_EQ(Gizmos::color(), Color::white);  // each pass starts white, untransformed
        EXPECT_EQ(Gizmos::matrix(), Matrix4x4::identity);
        // Drawn before the colour and matrix change, so this is the one record expected to be
        // white and untransformed.
        Gizmos::DrawWireCube(Vector3(0, 1, 0), Vector3(2, 2, 2));
        Gizmos::SetColor(Color::red);
        Gizmos::SetMatrix(moved);
        Gizmos::DrawWireSphere(Vector3(1, 0, 0), 0.5f);
        Gizmos::DrawSphere(Vector3::zero, 0.1f);
        Gizmos::DrawLine(Vector3::zero, Vector3(0, 0, 4));
        Gizmos::DrawRay(Vector3(1, 1, 1), Vector3(0, 2, 0));
        Gizmos::DrawWireMesh(&mesh, Vector3(0, 0, 1));
        Gizmos::DrawWireMesh(nullptr);  // nothing to draw
        // Six indices make two triangles, the count checked in d[6].
        Gizmos::DrawWireMesh({Vector3::zero, Vector3::right, Vector3::forward}, {0, 1, 2, 0, 2, 1});
        Gizmos::DrawWireMesh({Vector3::zero}, {});  // no triangle
    });
    Make("Second", [&](TestGizmos&) {
        seenBySecond = Gizmos::color();
        seenMatrix = Gizmos::matrix();
    });
    ASSERT_TRUE(GizmoDriver::DrawGizmos());
    const std::vector<GizmoDraw>& d = GizmoRecorder::draws();
    // Nine draw calls leave seven records: the null mesh and the one without triangles add none,
    // and Second draws nothing.
    ASSERT_EQ(d.size(), 7u);
    // A ray is stored as a Line, so indexes 3 and 4 have the same kind and Count finds two.
    const GizmoKind kinds[] = {GizmoKind::WireCube, GizmoKind::WireSphere, GizmoKind::Sphere,  GizmoKind::Line,
                               GizmoKind::Line,     GizmoKind::WireMesh,   GizmoKind::WireMesh};
    for (size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].kind, kinds[i]);
        EXPECT_EQ(d[i].color, i == 0 ? Color::white : Color::red);
        EXPECT_EQ(d[i].matrix, i == 0 ? Matrix4x4::identity : moved);
    }
    // For a cube b holds the size, for a line the end point. Points stay as they were passed, with
    // the matrix kept beside them: d[3].b is (0, 0, 4) although the matrix moves by (1, 2, 3).
    EXPECT_EQ(d[0].b, Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(d[1].radius, 0.5f);
    EXPECT_EQ(d[3].b, Vector3(0, 0, 4));
    EXPECT_EQ(d[4].b, Vector3(1, 3, 1));  // a ray ends at its start plus its direction
    EXPECT_EQ(d[5].mesh.Get(), &mesh);
    EXPECT_EQ(d[6].triangles, 2);
    EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Line), 2);
    EXPECT_EQ(seenBySecond, Color::red);  // what one handler leaves set, the next one sees
    EXPECT_EQ(seenMatrix, moved);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GizmoTest, OnlyTheDriverRunsThePassAndOnlyEnabledHandlersAndTheSelectedObjectAreCalled) {
    TestGizmos* a = Make("A");
    TestGizmos* off = Make("Off");
    TestGizmos* hidden = Make("Hidden");
    TestGizmos* b = Make("B");
    // Two ways to be left out: here the component is off, on the next line its whole object is
    // inactive.
    off->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    Application::StepFrame(0.02);
    Application::StepFrame(0.02);
    EXPECT_TRUE(calls.empty());  // frames never run the pass
    ASSERT_TRUE(GizmoDriver::DrawGizmos(b->gameObject()));
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B selected"}));
    // Cleared so that the second pass is compared on its own.
    calls.clear();
    ASSERT_TRUE(GizmoDriver::DrawGizmos(off->gameObject()));  // a disabled selection hears nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    (void)a;
}

TEST_F(GizmoTest, CallsOutsideThePassLogOnceAndANestedPassIsRefused) {
    Gizmos::SetColor(Color::red);
    Gizmos::DrawLine(Vector3::zero, Vector3::one);
    // The colour set outside the pass was dropped. Reading it is a call outside the pass too, yet
    // the uses so far share one log entry.
    EXPECT_EQ(Gizmos::color(), Color::white);
    EXPECT_EQ(log.Count(LogLevel::Error, "gizmo pass"), 1);
    // Starts true, so the later check passes only if the handler ran and its inner DrawGizmos
    // returned false.
    bool nested = true;
    Make("Nester", [&](TestGizmos&) { nested = GizmoDriver::DrawGizmos(); });
    // The outer pass still succeeds, although its handler asked for a second one.
    ASSERT_TRUE(GizmoDriver::DrawGizmos());
    EXPECT_FALSE(nested);
    // Shows that the line drawn before the pass was not held back and added to it.
    EXPECT_TRUE(GizmoRecorder::draws().empty());
}

TEST_F(GizmoTest, AHandlerMayDestroyOrDisableOthersFromInsideThePass) {
    // Captured by reference and filled in after Killer is made. That keeps Killer first in
    // creation order while its function still sees both pointers when the pass runs.
    TestGizmos* victim = nullptr;
    TestGizmos* muted = nullptr;
    Make("Killer", [&](TestGizmos&) {
        Object::DestroyImmediate(victim->gameObject());
        muted->SetEnabled(false);
    });
    victim = Make("Victim");
    muted = Make("Muted");
    Make("Last", [](TestGizmos&) { Gizmos::DrawSphere(Vector3::zero, 1); });
    ASSERT_TRUE(GizmoDriver::DrawGizmos());
    // Victim and Muted were both live and enabled when the pass began, so the pass must check each
    // handler right before calling it.
    EXPECT_EQ(calls, (std::vector<std::string>{"Killer", "Last"}));
    EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Sphere), 1);
}

}  // namespace
