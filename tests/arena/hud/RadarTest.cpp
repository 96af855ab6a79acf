/*
 * Checks the radar icons that stand on the border of the screen for units outside the camera's
 * view. EdgePosition turns a position in camera space into a border point with x and y from -1 to
 * 1, or reports that no icon is needed. A client on the unit picks a template in Init, and in
 * later frames it copies, places, hides or destroys its icon under the canvas. The icon turns the
 * border point into anchors and a face. Client and canvas meet through the static
 * defaultHostPanel, so the fixture makes the canvas before a test makes a client.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arena/hud/radar/UIUnitRadarCanvas.h"
#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "tests/arena/hud/HudFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Dir = Zestrun::UIUnitRadarIcon::RADAR_DIRECTION;
using Zestrun::UIUnitRadarClient;

// A 1280 x 720 screen, the main camera at the origin looking along +z
// (field of view 60, clip planes 0.3 and 1000), and the radar canvas over
// the full screen with a plain own-team and a described enemy template.
class RadarTest : public ::testing::Test, public arena_hud::HudFixture {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        // No test hands this camera to a client, so the tag is what marks it as the main one.
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        engine::GameObject* ui = engine::GameObject::Create<engine::RectTransform>("BattleUI");
        ui->AddComponent<engine::Canvas>();
        host = engine::GameObject::Create<engine::RectTransform>("Radar", ui->transform());
        canvas = host->AddComponent<Zestrun::UIUnitRadarCanvas>();
        friendIcon = Icon<Zestrun::UIUnitRadarIcon>("Friend");
        foeIcon = Icon<Zestrun::UIUnitRadarIconWDesc>("Foe");
        // The order of the names must match the indices used below, since each arrow field is
        // filled by position in this list.
        for (const char* name : {"Top", "Right", "Bot", "Left"})
            arrows.push_back(engine::GameObject::Create<engine::RectTransform>(name, foeIcon->transform()));
        foeIcon->m_TopArrowImage = arrows[0]->transform();
        foeIcon->m_RightArrowImage = arrows[1]->transform();
        foeIcon->m_BotArrowImage = arrows[2]->transform();
        foeIcon->m_LeftArrowImage = arrows[3]->transform();
        canvas->m_RadarSameTeamTemplate = friendIcon;
        canvas->m_RadarEnemyTeamTemplate = foeIcon;
    }
    template <class T>
    static T* Icon(const char* name) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
        go->SetActive(false);  // a template stays inactive
        return go->AddComponent<T>();
    }
    // A client at a world position, with no target unit.
    static UIUnitRadarClient* Client(const Vector3& at, float radius = 1) {
        // The camera stands at the origin and looks along +z, so this world position is also the
        // position in camera space.
        engine::GameObject* go = engine::GameObject::Create("Unit");
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<UIUnitRadarClient>();
        c->m_TemplateRadius = radius;
        return c;
    }
    // Half the height of the view at a depth: half of the 60 degree field of view is 30 degrees,
    // turned into radians by the factor. At depth 10 this gives about 5.77, and W, at 16:9, about
    // 10.26.
    float H(float depth) const { return depth * std::tan(30.0f * 0.017453292f); }
    float W(float depth) const { return H(depth) * camera->aspect(); }

    engine::Camera* camera = nullptr;
    engine::GameObject* host = nullptr;
    Zestrun::UIUnitRadarCanvas* canvas = nullptr;
    Zestrun::UIUnitRadarIcon* friendIcon = nullptr;
    Zestrun::UIUnitRadarIconWDesc* foeIcon = nullptr;
    std::vector<engine::GameObject*> arrows;
};

TEST_F(RadarTest, EdgePositionCases) {
    const float z = 10, h = H(z), w = W(z);
    const float depth = (z - 0.3f) / (1000 - 0.3f);
    // The offsets are measured in half views, x/w and y/h, and the larger one is scaled to 1. For
    // 2 and 3 both are divided by 3, giving (2/3, 1). Ahead of the camera a unit counts as seen
    // until it is more than its radius past the border; behind it, even a small offset from the
    // axis needs an icon.
    const struct {
        const char* name;
        Vector3 local;
        bool shown;
        Vector2 edge;
    } cases[] = {
        {"in view", {1, 1, z}, false, {}},
        {"within the radius", {w + 0.9f, 0, z}, false, {}},
        {"just past the radius", {w + 1.1f, 0, z}, true, {1, 0}},
        {"right at the same height", {3 * w, 0, z}, true, {1, 0}},
        {"left and down", {-3 * w, -h, z}, true, {-1, -1.0f / 3}},
        {"x/w = 2, y/h = 3", {2 * w, 3 * h, z}, true, {2.0f / 3, 1}},
        {"straight below", {0, -2 * h, z}, true, {0, -1}},
        {"on the axis behind", {0, 0, -z}, false, {}},
        {"behind and a little right", {0.5f, 0, -z}, true, {1, 0}},
        {"behind and up, inside the view's size", {0.1f, 0.5f, -z}, true, {0.1f * h / w / 0.5f, 1}},
    };
    for (const auto& c : cases) {
        // Starts at values no case expects, so a shown case that leaves the edge unwritten fails.
        Vector3 edge(9, 9, 9);
        EXPECT_EQ(UIUnitRadarClient::EdgePosition(*camera, c.local, 1, edge), c.shown) << c.name;
        if (!c.shown) continue;
        EXPECT_NEAR(edge.x, c.edge.x, 1e-5f) << c.name;
        EXPECT_NEAR(edge.y, c.edge.y, 1e-5f) << c.name;
        // z is the depth as a fraction of the clip range and is not clamped: 10 gives about
        // 0.0097, and -10 gives a negative value.
        EXPECT_NEAR(edge.z, (c.local.z - 0.3f) / (1000 - 0.3f), 1e-6f) << c.name;
        (void)depth;
    }
    // The half height is now 5 at any depth. With a radius of 1 the border lies at 6, so 12 is
    // outside and 5.5 still counts as in view.
    camera->orthographic = true;
    Vector3 edge;
    ASSERT_TRUE(UIUnitRadarClient::EdgePosition(*camera, Vector3(0, 12, z), 1, edge)) << "orthographic: h = size 5";
    EXPECT_NEAR(edge.y, 1, 1e-6f);
    EXPECT_FALSE(UIUnitRadarClient::EdgePosition(*camera, Vector3(0, 5.5f, z), 1, edge));
}

// In the camera's plane (depth 0) the view's half size is 0; the edge uses
// the aspect as the width-to-height ratio and stays finite.
TEST_F(RadarTest, UnitInTheCamerasPlaneGetsAFiniteEdge) {
    const float aspect = camera->aspect();
    // Dividing by a half size of 0 would give infinities, and their ratio is not a number. With
    // the aspect instead, (3, 1) becomes about (1.69, 1), and scaling the larger to 1 gives (1,
    // aspect / 3), about 0.59.
    const struct {
        Vector3 local;
        Vector2 edge;
    } cases[] = {{{3, 1, 0}, {1, aspect / 3}}, {{-0.5f, 2, 0}, {-0.25f / aspect, 1}}, {{0, -4, 0}, {0, -1}}};
    for (const auto& c : cases) {
        Vector3 edge;
        ASSERT_TRUE(UIUnitRadarClient::EdgePosition(*camera, c.local, 1, edge));
        ASSERT_TRUE(std::isfinite(edge.x) && std::isfinite(edge.y)) << edge.x << ", " << edge.y;
        EXPECT_NEAR(edge.x, c.edge.x, 1e-5f);
        EXPECT_NEAR(edge.y, c.edge.y, 1e-5f);
        EXPECT_LE(std::fabs(edge.x), 1.0f);
        EXPECT_LE(std::fabs(edge.y), 1.0f);
    }
}

TEST_F(RadarTest, CanvasIsTheDefaultHostWhileItLives) {
    // The pointer is static and outlives a single test, so the canvas has to clear it when
    // destroyed; otherwise a later client would find a freed host.
    EXPECT_EQ(UIUnitRadarClient::defaultHostPanel->Get(), canvas);
    UIUnitRadarClient* client = Client(Vector3(100, 0, 10));
    Frame();
    EXPECT_EQ(client->m_HostPanel.Get(), host->transform()) << "taken at start";
    engine::Object::DestroyImmediate(host);
    EXPECT_EQ(UIUnitRadarClient::defaultHostPanel->Get(), nullptr);
    client->Init(true);
    EXPECT_EQ(client->m_RadarObjectTemplate.Get(), nullptr) << "no canvas: nothing happens";
}

TEST_F(RadarTest, IconOnTheRightBorderFacesRightAndIsKeptWhileHidden) {
    // At depth 10 the view reaches about 10.26 to the side, so x = 100 is far outside and the edge
    // is (1, 0). The anchors map -1..1 to 0..1, which gives (1, 0.5).
    UIUnitRadarClient* client = Client(Vector3(100, 0, 10));
    client->Init(true);
    EXPECT_EQ(client->m_RadarObjectTemplate.Get(), friendIcon);
    Frame();
    Zestrun::UIUnitRadarIcon* icon = client->m_RadarObjectInst.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform()->parent(), host->transform());
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    auto* rect = engine::RectTransform::Cast(icon->transform());
    EXPECT_EQ(rect->anchorMin(), Vector2(1, 0.5f));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 0.5f));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
    Frame();  // the icon's start turns it to the top; the placement turns it back
    EXPECT_EQ(icon->m_OldDir, Dir::FACE_RIGHT);
    const Vector3 up = icon->transform()->rotation() * Vector3::up;
    EXPECT_NEAR(up.x, 1, 1e-5f) << "turned 270 degrees about forward";

    // Into view: hidden and kept.
    client->transform()->SetPosition(Vector3(0, 0, 10));
    Frame();
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    client->transform()->SetPosition(Vector3(-100, 0, 10));
    Frame();
    EXPECT_EQ(client->m_RadarObjectInst.Get(), icon) << "shown again without a new copy";
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(icon->m_OldDir, Dir::FACE_LEFT);

    // Hiding the host hides the icon within a frame.
    host->SetActive(false);
    Frame();
    // activeSelf reads the icon's own flag, so an inactive parent alone would not pass. The client
    // sits on the unit, outside the host, and can still run to switch the icon off.
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    host->SetActive(true);

    // A new team detail destroys the copy; the next show copies the new template.
    client->Init(false);
    // Init destroys the old copy at once and leaves the new one to the next frame, which is why
    // the null check comes before Frame.
    EXPECT_EQ(client->m_RadarObjectInst.Get(), nullptr);
    Frame();
    ASSERT_NE(client->m_RadarObjectInst.Get(), nullptr);
    EXPECT_NE(dynamic_cast<Zestrun::UIUnitRadarIconWDesc*>(client->m_RadarObjectInst.Get()), nullptr);

    // Disabling destroys it.
    client->SetEnabled(false);
    EXPECT_EQ(client->m_RadarObjectInst.Get(), nullptr);
    // The extra frames let the destruction finish and would expose a later use of the icon.
    Frames(2);
}

// A unit destroyed with its icon shown takes the icon with it; the canvas
// above the host never meets the freed icon.
TEST_F(RadarTest, DestroyingTheUnitDestroysItsShownIcon) {
    UIUnitRadarClient* client = Client(Vector3(100, 0, 10));
    client->Init(false);
    UIUnitRadarClient* other = Client(Vector3(-100, 0, 10));
    other->Init(false);
    Frames(3);
    ASSERT_NE(client->m_RadarObjectInst.Get(), nullptr);
    // The icon lies under the host and not under the unit, so destroying the unit does not remove
    // it through the hierarchy; the client has to. Destroy takes effect later, hence the frames
    // before the count.
    engine::Object::Destroy(client->gameObject());
    Frames(3);
    // The templates are not children of the host in this test, so the count holds icons only.
    EXPECT_EQ(host->transform()->childCount(), 1u) << "only the other icon is left";
}

TEST_F(RadarTest, DeadOrInvisibleUnitHidesItsIconWithoutANewCopy) {
    ASSERT_NE(room, nullptr);
    Zestrun::DummyUnit* unit = Join(4, "Foe", 0, 60, 10);
    UIUnitRadarClient* client = unit->m_RadarIcon.Get();
    ASSERT_NE(client, nullptr);
    // Health and visibility are read from the target unit, so it must be set for these checks; the
    // clients made by Client() have none.
    client->m_TargetUnit = unit;
    client->Init(false);
    Frames(2);
    Zestrun::UIUnitRadarIcon* icon = client->m_RadarObjectInst.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->gameObject()->activeSelf());
    unit->m_UnitAttrib->set_curhp(0);
    Frame();
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    // Health is restored before the unit turns invisible, so the next check tests invisibility
    // alone.
    unit->m_UnitAttrib->set_curhp(5);
    unit->m_Invisible = true;
    Frame();
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    unit->m_Invisible = false;
    Frame();
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(client->m_RadarObjectInst.Get(), icon);
}

TEST_F(RadarTest, DescribedIconShowsOnlyItsFacesArrowAndNeverRotates) {
    Zestrun::UIUnitRadarIconWDesc* icon = Icon<Zestrun::UIUnitRadarIconWDesc>("Desc");
    for (const char* name : {"Top", "Right", "Bot", "Left"})
        engine::GameObject::Create<engine::RectTransform>(name, icon->transform());
    icon->m_TopArrowImage = icon->transform()->Find("Top");
    icon->m_RightArrowImage = icon->transform()->Find("Right");
    icon->m_BotArrowImage = icon->transform()->Find("Bot");
    icon->m_LeftArrowImage = icon->transform()->Find("Left");
    icon->gameObject()->SetActive(true);  // created: it keeps its rectangle
    auto* rect = engine::RectTransform::Cast(icon->transform());
    // The cases share one icon and their order matters: the last point touches no border and keeps
    // the face of the case before it. At the corner (1, -1) the right face wins over the bottom
    // one.
    const struct {
        Vector3 edge;
        Dir face;
        Vector2 pivot;
        const char* arrow;
    } cases[] = {{{-1, 0.2f, 0}, Dir::FACE_LEFT, {0, 0.5f}, "Left"},
                 {{0.3f, 1, 0}, Dir::FACE_TOP, {0.5f, 1}, "Top"},
                 {{1, -1, 0}, Dir::FACE_RIGHT, {1, 0.5f}, "Right"},
                 {{0, -1, 0}, Dir::FACE_BOT, {0.5f, 0}, "Bot"},
                 {{0.5f, 0.5f, 0}, Dir::FACE_BOT, {0.5f, 0}, "Bot"}};  // no border met: the face stays
    for (const auto& c : cases) {
        icon->SetViewportPos(c.edge);
        EXPECT_EQ(icon->m_OldDir, c.face);
        // The pivot lies on the side the icon faces, so its rectangle reaches inwards from the
        // border: on the left, pivot x is 0 and the icon extends to the right.
        EXPECT_EQ(rect->pivot(), c.pivot);
        for (const char* name : {"Top", "Right", "Bot", "Left"})
            EXPECT_EQ(icon->transform()->Find(name)->gameObject()->activeSelf(), std::string(name) == c.arrow) << name;
        // The arrows show the direction here, so the icon stays upright where the plain icon would
        // turn.
        EXPECT_EQ(icon->transform()->rotation(), engine::Quaternion::identity);
        // The anchor follows the point even when the face stays: (0.5, 0.5) moves it to (0.75,
        // 0.75), and (-1, 0.2) to (0, 0.6).
        EXPECT_EQ(rect->anchorMin(), Vector2((c.edge.x + 1) / 2, (c.edge.y + 1) / 2));
    }
}

TEST(RadarFace, RotationsAboutTheForwardAxis) {
    // Up ends pointing at the border that the icon faces, so a picture drawn pointing up shows the
    // direction. FACE_NONE leaves it unturned, like FACE_TOP.
    const struct {
        Dir face;
        Vector3 up;
    } cases[] = {{Dir::FACE_TOP, {0, 1, 0}},  {Dir::FACE_RIGHT, {1, 0, 0}}, {Dir::FACE_BOT, {0, -1, 0}},
                 {Dir::FACE_LEFT, {-1, 0, 0}}, {Dir::FACE_NONE, {0, 1, 0}}};
    for (const auto& c : cases) {
        const Vector3 up = Zestrun::UIUnitRadarIcon::RadarFaceDirToQuaternion(c.face) * Vector3::up;
        EXPECT_EQ(up, c.up) << static_cast<int>(c.face);
    }
}

}  // namespace

namespace {

// A unit that dies and is revived: its hidden icon is destroyed when the
// team is set again and a new copy shows in the same frame.
TEST_F(RadarTest, ARevivedUnitsIconIsCopiedAgainUnderTheCanvas) {
    ASSERT_NE(room, nullptr);
    // The templates lie under the host, as in the battle scene.
    friendIcon->transform()->SetParent(host->transform(), false);
    foeIcon->transform()->SetParent(host->transform(), false);
    Zestrun::DummyUnit* unit = Join(4, "Foe", 0, 60, 10);
    UIUnitRadarClient* client = unit->m_RadarIcon.Get();
    client->m_TargetUnit = unit;
    client->Init(false);
    Frames(3);
    Zestrun::UIUnitRadarIcon* first = client->m_RadarObjectInst.Get();
    ASSERT_NE(first, nullptr);
    // At zero health the icon is only hidden and its copy stays, so the Init below has a hidden
    // copy to destroy.
    unit->m_UnitAttrib->set_curhp(0);
    Frames(3);
    // The first pointer must not be used from here on, since Init destroys that copy.
    client->Init(false);
    unit->m_UnitAttrib->set_curhp(50);
    Frames(3);
    ASSERT_NE(client->m_RadarObjectInst.Get(), nullptr);
    // The templates are inactive, so the new copy has to be switched on to pass.
    EXPECT_TRUE(client->m_RadarObjectInst->gameObject()->activeSelf());
    // A first copy left behind would make this 4.
    EXPECT_EQ(host->transform()->childCount(), 3u) << "the two templates and the icon";
}

}  // namespace
