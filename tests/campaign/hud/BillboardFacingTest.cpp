// Facing the camera: BillboardFaceCam's five modes against a rotated
// camera (perspective and orthographic), its turning only while its
// renderer is in view, the base billboards' camera orientation, and the
// head HP bar's shrinking.

#include <cmath>

#include "campaign/hud/BattleBaseBillboard.h"
#include "campaign/hud/BillboardFaceCam.h"
#include "campaign/hud/UnitHeadHpBar.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Mode = BillboardFaceCam::BillboardMode;

// Builds small scenes in code, runs engine frames and compares the resulting axes or bar size with
// values worked out from the camera or the stats. The billboard tests share one camera tagged as
// the main one: MakeBoard places a board before it, Step runs the frame in which the board turns,
// and the expected axes come from the camera's transform. The bar test takes its stats from a unit
// in a started battle instead. Vectors count as equal here when they lie less than 0.001 apart.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_LT((a - b).magnitude(), 1e-3f) << what << ": " << a.ToString() << " against " << b.ToString();
}

class BillboardFacing : public ::testing::Test {
protected:
    BillboardFacing() {
        engine::GameObject* go = engine::GameObject::Create("Cam");
        go->SetTag(engine::Camera::kMainCameraTag);
        go->transform()->SetPosition({2, 6, -9});
        // The pitch keeps the camera's forward apart from its flat heading, and the roll keeps its
        // up apart from the world's up, so a mode that takes the wrong one of a pair fails.
        go->transform()->SetRotation(Quaternion::Euler(30, 50, 10));  // pitched, turned and rolled
        m_Cam = go->AddComponent<engine::Camera>();
    }
    BillboardFaceCam* MakeBoard(Mode mode, bool back) {
        engine::GameObject* go = engine::GameObject::Create("Board");
        // The extra offset puts the board off the camera's axis; straight ahead, the line from the
        // camera would equal the camera's forward and the perspective cases could not be told from
        // the orthographic ones.
        go->transform()->SetPosition(m_Cam->transform()->position() + m_Cam->transform()->forward() * 10 +
                                     Vector3(1.5f, -1, 0.5f));
        // Rolled by 35 degrees, the board's right axis is about (0.82, 0.57, 0), so keeping its
        // own axis differs from falling back to the world's.
        go->transform()->SetRotation(Quaternion::Euler(0, 0, 35));
        auto* face = go->AddComponent<BillboardFaceCam>();
        face->faceCameraMode = mode;
        face->rotY180 = back;
        return face;
    }
    static void Step() { engine::Application::StepFrame(0.02); }
    // The camera's forward laid flat.
    Vector3 Heading() const {
        Vector3 f = m_Cam->transform()->forward();
        f.y = 0;
        return f.normalized();
    }

    engine::Application app;
    engine::Camera* m_Cam = nullptr;
};

TEST_F(BillboardFacing, EachModeTurnsTheObjectAsItSaysAgainstARotatedCamera) {
    // A half turn about the y axis: forward is reversed while up stays, which is why sign below
    // touches the expected forward but not up.
    const Quaternion flipped = Quaternion(0, 1, 0, 0);
    EXPECT_EQ(BillboardFaceCam::rotY180Quat, flipped);
    // A third of a turn about the diagonal, which cycles the axes: right goes to forward, forward
    // to up and up to right.
    EXPECT_EQ(BillboardFaceCam::stretchAxisQuat, Quaternion(-0.5f, -0.5f, -0.5f, 0.5f));
    struct Case {
        const char* name;
        Mode mode;
        bool back;
        bool ortho;
    };
    // The projection changes the expected axes for Billboard and Stretch; the other modes are held
    // to the same axes whatever ortho says. The last row has no case of its own in the switch.
    const Case cases[] = {
        {"billboard, perspective", Mode::Billboard, false, false},
        {"billboard, perspective, back", Mode::Billboard, true, false},
        {"billboard, orthographic", Mode::Billboard, false, true},
        {"sorted", Mode::SortedBillboard, false, false},
        {"sorted, back", Mode::SortedBillboard, true, true},
        {"stretch, perspective", Mode::Stretch, false, false},
        {"stretch, orthographic, back", Mode::Stretch, true, true},
        {"horizontal", Mode::HorizontalBillboard, false, false},
        {"horizontal, back", Mode::HorizontalBillboard, true, true},
        {"vertical", Mode::VerticalBillboard, false, true},
        {"vertical, back", Mode::VerticalBillboard, true, false},
        {"unnamed value 1", static_cast<Mode>(1), false, false},
    };
    const engine::Transform* cam = m_Cam->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Cam->orthographic = c.ortho;
        BillboardFaceCam* face = MakeBoard(c.mode, c.back);
        engine::Transform* t = face->transform();
        // Read before the step, since turning overwrites them; Stretch and the untouched case are
        // checked against these.
        const Vector3 oldRight = t->right(), oldForward = t->forward();
        const float sign = c.back ? -1.0f : 1.0f;
        const Vector3 fromCam = (t->position() - cam->position()).normalized();
        Step();
        switch (c.mode) {
            case Mode::Billboard:
                if (!c.ortho) {
                    ExpectNear(t->forward(), fromCam * sign, "forward along the line from the camera");
                    // Up cannot match the camera's exactly when forward points off its axis, so a
                    // near match is enough here, together with a right angle to forward.
                    EXPECT_GT(Vector3::Dot(t->up(), cam->up()), 0.9f) << "upright as the camera";
                    EXPECT_NEAR(Vector3::Dot(t->up(), t->forward()), 0, 1e-4f);
                    break;
                }
                [[fallthrough]];
            case Mode::SortedBillboard:
                ExpectNear(t->forward(), cam->forward() * sign, "forward as the camera's");
                ExpectNear(t->up(), cam->up(), "up as the camera's");
                break;
            case Mode::Stretch: {
                const Vector3 d = (c.ortho ? cam->forward() : fromCam) * sign;
                ExpectNear(t->right(), oldRight, "its own right axis kept");
                // Taking away the part of d along the right axis leaves what a turn about that
                // axis can reach. With d (0.6, 0, 0.8) and right (1, 0, 0) the rest is (0, 0,
                // 0.8), normalized to (0, 0, 1).
                ExpectNear(t->forward(), (d - oldRight * Vector3::Dot(d, oldRight)).normalized(),
                           "forward towards the facing direction about that axis");
                break;
            }
            case Mode::HorizontalBillboard:
                ExpectNear(t->forward(), Vector3(0, -sign, 0), "lying flat");
                ExpectNear(t->up(), Heading(), "its top along the camera's heading");
                break;
            case Mode::VerticalBillboard:
                ExpectNear(t->forward(), Heading() * sign, "upright along the heading");
                ExpectNear(t->up(), Vector3::up, "upright");
                break;
            default:
                ExpectNear(t->forward(), oldForward, "left as it was");
                ExpectNear(t->right(), oldRight, "left as it was");
        }
        // Removed at once, so the next case's step does not also turn this board.
        engine::Object::DestroyImmediate(face->gameObject());
    }
}

TEST_F(BillboardFacing, NewTransformForwardFallsBackToTheCameraForward) {
    const Vector3 camForward(0, 0, 1);
    // The offset (3, 0, 4) has length 5, which gives (0.6, 0, 0.8). The two flags are orthographic
    // and back; a zero offset has no direction, hence the camera's forward.
    ExpectNear(BillboardFaceCam::newTransformForward({3, 0, 4}, camForward, false, false), {0.6f, 0, 0.8f}, "offset");
    ExpectNear(BillboardFaceCam::newTransformForward({3, 0, 4}, camForward, false, true), {-0.6f, 0, -0.8f}, "back");
    ExpectNear(BillboardFaceCam::newTransformForward({3, 0, 4}, camForward, true, false), camForward, "orthographic");
    ExpectNear(BillboardFaceCam::newTransformForward(Vector3::zero, camForward, false, false), camForward,
               "at the camera");
}

// Only a billboard whose renderer is in view turns; without a main camera
// nothing turns.
TEST_F(BillboardFacing, OnlyABillboardInViewTurnsAndNothingTurnsWithoutAMainCamera) {
    BillboardFaceCam* face = MakeBoard(Mode::SortedBillboard, false);
    face->gameObject()->AddComponent<engine::Renderer>();
    engine::Transform* t = face->transform();
    const Vector3 behind = m_Cam->transform()->position() - m_Cam->transform()->forward() * 10;
    t->SetPosition(behind);
    const Quaternion authored = t->rotation();
    Step();  // its first phase, after the frame's turn: out of view
    EXPECT_FALSE(face->enabled());
    // The frame before may have turned the board before finding it out of view, so the rotation is
    // put back for the frame that must keep it.
    t->SetRotation(authored);
    Step();
    EXPECT_EQ(t->rotation(), authored) << "a hidden billboard keeps its rotation";
    t->SetPosition(m_Cam->transform()->position() + m_Cam->transform()->forward() * 10);
    Step();  // in view from this phase on
    EXPECT_TRUE(face->enabled());
    Step();
    ExpectNear(t->forward(), m_Cam->transform()->forward(), "turned once in view");

    // A base billboard's orientation without a main camera is left alone.
    m_Cam->gameObject()->SetTag("Untagged");
    // The board is enabled and in view by now, so the missing tag alone keeps both FaceMainCamera
    // and the board's own frame from turning it.
    t->SetRotation(authored);
    BattleBaseBillboard::FaceMainCamera(*t);
    Step();
    EXPECT_EQ(t->rotation(), authored);
    m_Cam->gameObject()->SetTag(engine::Camera::kMainCameraTag);
    BattleBaseBillboard::FaceMainCamera(*t);
    ExpectNear(t->forward(), m_Cam->transform()->forward(), "looks along the camera");
    ExpectNear(t->up(), m_Cam->transform()->up(), "with the camera's up");
}

class HeadBar : public DriverFixture {};

TEST_F(HeadBar, ItShrinksTowardsEmptyPosXAndStaysFullAboveTheMaximum) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    BattleLogicController* d = StartBattle("DriverBattle");
    ASSERT_NE(d, nullptr);
    UnitAttribCPN* stats = d->m_ControlUnit.Get()->stats();
    engine::GameObject* go = engine::GameObject::Create("HeadBar", d->m_ControlUnit.Get()->transform());
    go->transform()->SetLocalPosition({1, 3, 0.5f});
    go->transform()->SetLocalScale({2, 0.5f, 1});
    auto* bar = go->AddComponent<UnitHeadHpBar>();
    bar->unitAttribComponent = stats;
    // The full bar sits at x 1 with width 2, so emptying moves it 2 units left to -1. At half HP
    // the width is 1 and x is 0.
    bar->emptyPosX = -1;
    const int hpMax = stats->CurAttrib().hpMax;
    // With a maximum of 1 the half case would be 50 hundredths, which is under one whole HP and so
    // contradicts the row expecting 0.
    ASSERT_GT(hpMax, 1);
    struct Case {
        const char* name;
        int64_t hpDec;  // HP in hundredths
        float ratio;
    };
    const Case cases[] = {
        {"0 HP", 0, 0},
        {"under one whole HP", 99, 0},
        {"half", int64_t(hpMax) * 50, 0.5f},
        {"full", int64_t(hpMax) * 100, 1},
        {"above the maximum", int64_t(hpMax) * 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stats->SetCurHpDec(static_cast<int>(c.hpDec));
        Frames(1);
        const float width = 2 * c.ratio;
        EXPECT_NEAR(go->transform()->localScale().x, width, 0.02f);
        EXPECT_NEAR(go->transform()->localPosition().x, -1 + 2 * c.ratio, 0.02f) << "from emptyPosX to the full x";
        EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3);
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.5f);
    }
    bar->unitAttribComponent = nullptr;
    Frames(1);
    EXPECT_FALSE(bar->enabled()) << "without stats it switches itself off";
}

}  // namespace
}  // namespace campaign_test
