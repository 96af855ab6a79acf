// Both collider outline copies in the gizmo pass: what each collider kind
// draws, the extension lines, odd capsules, mesh colliders (the arena's copy
// alone), and that the gizmo colour and matrix come back as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "debug/DrawColliderWire.h"
#include "debug/arena/DrawColliderWire.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/gizmos/GizmoDriver.h"
#include "engine/render/gizmos/GizmoRecorder.h"
#include "engine/render/gizmos/Gizmos.h"
#include "engine/render/gizmos/IEditorGizmoHandler.h"

using namespace engine;

namespace {

// A handler that runs `act` in the pass (made before or after the wire copy).
class Probe : public Component, public IEditorGizmoHandler {
public:
    std::function<void()> act;
    void OnDrawEditorGizmos() override {
        // The function is set after the component has been added, so an empty one has to be
        // allowed.
        if (act) act();
    }
};

// One row of the table below. The build function runs after both wire copies have been added, so
// it may change their settings as well as add colliders.
struct Shape {
    const char* name;
    std::function<void(GameObject&)> build;  // colliders on the wired object or its children
    int cubes, spheres, lines, meshes;       // what the campaign copy draws (the arena's adds its meshes)
    int arenaMeshes;
    // Zero stands both for rows without lines and for the capsule, whose lines are drawn with no
    // length.
    float lineLength;                        // of every line drawn
};

// A box gives one cube and eight lines, two from each of four corners. They are 4 long unless the
// row changes the length.
const Shape kShapes[] = {
    {"UnitCube", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, 1, 0, 8, 0, 0, 4},
    {"CubeWithoutExtension",
     [](GameObject& g) {
         g.AddComponent<BoxCollider>();
         // The row is built once for each copy under test, so both get the same setting. A length
         // of 0 leaves the lines out altogether.
         g.GetComponent<DrawColliderWire>()->extendLineLength = 0;
         g.GetComponent<Zestrun::DrawColliderWire>()->extendLineLength = 0;
     },
     1, 0, 0, 0, 0, 0},
    {"CapsuleOfHeightTwoRadiusOne",
     [](GameObject& g) {
         auto* c = g.AddComponent<CapsuleCollider>();
         // The straight part is the height less two radii, 2 - 2 * 1 = 0. Both spheres share one
         // centre, and the four side lines are still drawn, with length 0.
         c->SetHeight(2);
         c->SetRadius(1);
     },
     0, 2, 4, 0, 0, 0},
    {"SphereInAChild",
     [](GameObject& g) { GameObject::Create("Child", g.transform())->AddComponent<SphereCollider>(); }, 0, 1, 0, 0,
     0, 0},
    {"BoxInAnInactiveChild",
     [](GameObject& g) {
         GameObject* child = GameObject::Create("Child", g.transform());
         child->AddComponent<BoxCollider>();
         GameObject::Create("Grandchild", child->transform())->AddComponent<SphereCollider>();
         // Switching off the child also silences the active grandchild below it, so neither the
         // box nor the sphere is drawn.
         child->SetActive(false);
     },
     0, 0, 0, 0, 0, 0},
    {"MeshCollider",
     [](GameObject& g) {
         // A single triangle is enough to tell the copies apart: the campaign copy draws no mesh,
         // the arena's draws one.
         g.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
     },
     0, 0, 0, 0, 1, 0},
};

class CollidersGizmo : public ::testing::TestWithParam<Shape> {
protected:
    Application app;
    LogCapture log;
};

TEST_P(CollidersGizmo, EachCopyDrawsItsShapesAndRestoresColourAndMatrix) {
    const Shape& s = GetParam();
    // Each row runs twice on fresh colliders, once for each copy.
    for (bool arena : {false, true}) {
        SCOPED_TRACE(arena ? "Zestrun::DrawColliderWire" : "DrawColliderWire");
        // Made first, this probe draws before the wire copy and leaves a colour and a matrix that
        // the copy has to put back.
        GameObject* before = GameObject::Create("Before");
        const Matrix4x4 moved = Matrix4x4::Translate({7, 0, 0});
        before->AddComponent<Probe>()->act = [&] {
            Gizmos::SetColor(Color::blue);
            Gizmos::SetMatrix(moved);
        };
        GameObject* wired = GameObject::Create("Wired");
        // The height of 2 is what the matrix check below looks for; at the origin, a forgotten
        // transform would go unseen.
        wired->transform()->SetPosition({0, 2, 0});
        auto* campaign = wired->AddComponent<DrawColliderWire>();
        auto* zestrun = wired->AddComponent<Zestrun::DrawColliderWire>();
        (arena ? static_cast<Component*>(campaign) : zestrun)->SetEnabled(false);
        s.build(*wired);
        Color after;
        Matrix4x4 afterMatrix;
        GameObject::Create("After")->AddComponent<Probe>()->act = [&] {
            after = Gizmos::color();
            afterMatrix = Gizmos::matrix();
        };
        ASSERT_TRUE(GizmoDriver::DrawGizmos());
        EXPECT_EQ(GizmoRecorder::Count(GizmoKind::WireCube), s.cubes);
        EXPECT_EQ(GizmoRecorder::Count(GizmoKind::WireSphere), s.spheres);
        EXPECT_EQ(GizmoRecorder::Count(GizmoKind::Line), s.lines);
        // Mesh outlines are the only count in which the two copies differ.
        EXPECT_EQ(GizmoRecorder::Count(GizmoKind::WireMesh), arena ? s.arenaMeshes : s.meshes);
        for (const GizmoDraw& d : GizmoRecorder::draws()) {
            if (d.kind == GizmoKind::Line) EXPECT_FLOAT_EQ(Vector3::Distance(d.a, d.b), s.lineLength);
            // In a row with a box all the lines are extension lines. Those of a capsule are part
            // of its outline and take the outline colour.
            if (d.kind == GizmoKind::Line && s.cubes > 0) {
                // The campaign component supplies the expected colours even while it is disabled,
                // so both copies must use the same ones.
                EXPECT_EQ(d.color, campaign->extendColor) << "a box's extension lines in grey";
            } else {
                EXPECT_EQ(d.color, campaign->wireColor) << "outlines in green";
            }
            // The origin sent through the draw's matrix has to land at the wired object's height.
            // This holds for colliders on a child too, since the child sits at its parent's
            // position.
            EXPECT_FLOAT_EQ(d.matrix.MultiplyPoint3x4(Vector3::zero).y, 2) << "in the collider's own space";
        }
        EXPECT_EQ(after, Color::blue);
        EXPECT_EQ(afterMatrix, moved);
        Object::DestroyImmediate(before);
        Object::DestroyImmediate(wired);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Debug, CollidersGizmo, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollidersGizmoDetail, ExtensionLinesLeaveTheMiddleCornersAwayFromTheBoxAndCapsulesFollowTheirAxis) {
    Application app;
    GameObject* go = GameObject::Create("Crate");
    go->AddComponent<DrawColliderWire>();
    auto* box = go->AddComponent<BoxCollider>();
    // Three different sizes keep the axes apart: the corners lie at x 1 or -1 and z 2 or -2, and
    // the lines start at y 0, halfway up, not on the faces at 0.5 and -0.5.
    box->SetSize({2, 1, 4});
    ASSERT_TRUE(GizmoDriver::DrawGizmos());
    std::vector<std::pair<Vector3, Vector3>> lines;
    for (const GizmoDraw& d : GizmoRecorder::draws())
        if (d.kind == GizmoKind::Line) lines.emplace_back(d.a, d.b);
    ASSERT_EQ(lines.size(), 8u);
    for (const auto& [a, b] : lines) {
        EXPECT_FLOAT_EQ(std::fabs(a.x), 1);
        EXPECT_FLOAT_EQ(a.y, 0);
        EXPECT_FLOAT_EQ(std::fabs(a.z), 2);
        // A positive product means that the line runs to the side its corner is on. From x -1 to x
        // -5 the step is -4, and -4 * -1 is 4. The other axis must not change at all.
        const Vector3 d = b - a;
        // Away from the box, along x or along z.
        EXPECT_TRUE((d.x * a.x > 0 && d.z == 0) || (d.z * a.z > 0 && d.x == 0)) << d.ToString();
    }
    // The box is removed at once, so the next pass holds only the capsule's draws.
    Object::DestroyImmediate(box);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    // Each sphere sits half the height less the radius from the centre, 4 / 2 - 0.5 = 1.5, and the
    // centre's y of 1 carries over to both.
    capsule->SetHeight(4);
    capsule->SetRadius(0.5f);
    capsule->SetDirection(0);  // along x: spheres 1.5 either side
    ASSERT_TRUE(GizmoDriver::DrawGizmos());
    ASSERT_EQ(GizmoRecorder::Count(GizmoKind::WireSphere), 2);
    // The spheres are the first two draws, the one on the negative side of the axis before the
    // other.
    EXPECT_EQ(GizmoRecorder::draws()[0].a, Vector3(-1.5f, 1, 0));
    EXPECT_EQ(GizmoRecorder::draws()[1].a, Vector3(1.5f, 1, 0));
}

}  // namespace
