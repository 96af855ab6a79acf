// Radar icons and markers of objects out of the main camera's view, under a
// real camera and UI tree: the edge placements of the client's icon, the
// level-with-the-camera and on-the-axis cases, the marker host's distance
// grade and on-screen square, the icon kind with arrow pictures, the enemy
// arrow's search period, and the content checks of the radii.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/battle/EnemyArrow.h"
#include "campaign/battle/INearestTargetSearch.h"
#include "campaign/battle/RadarObjectHost.h"
#include "campaign/hud/UIUnitRadarClient.h"
#include "campaign/hud/UIUnitRadarIconWDesc.h"
#include "engine/content/Resources.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "tests/engine/ui/UIFixture.h"

// A player's controller whose nearest-target search only notes when it is asked.
class SearchProbe : public engine::Component, public INearestTargetSearch {
    BD_REFLECT_OBJECT(SearchProbe)
public:
    // Null means that no target was found, so the arrow stays without one and has to ask again
    // later.
    IAttacked* searchNearestTarget() override {
        asked.push_back(engine::Time::time());
        return nullptr;
    }
    std::vector<float> asked;  // game times of the searches
};
BD_REGISTER_TYPE(SearchProbe)
void SearchProbe::Reflect(engine::TypeBuilder<SearchProbe>& type) {
    // Naming the interface lets the engine find the component as an INearestTargetSearch; the
    // arrow's test never hands the probe over itself.
    type.Base<engine::Component>().Implements<INearestTargetSearch>();
}

namespace campaign_test {
namespace {

using Dir = UIUnitRadarIcon::RADAR_DIRECTION;
// Radius given to the client and to the direct EdgePosition calls, so both work with the same
// margin around the view.
constexpr float kRadius = 1.0f;

// The screen direction an icon facing `dir` points its arrow in.
engine::Vector3 FaceVector(Dir dir) {
    switch (dir) {
        case Dir::FACE_TOP: return engine::Vector3::up;
        case Dir::FACE_RIGHT: return engine::Vector3::right;
        case Dir::FACE_BOT: return engine::Vector3::down;
        case Dir::FACE_LEFT: return engine::Vector3::left;
        case Dir::FACE_NONE: break;
    }
    // The zero vector equals no turned arrow, so a shown icon without a direction fails the check
    // that uses this.
    return engine::Vector3::zero;
}

// Places a client by coordinates in the camera's frame and checks its icon against the camera's
// own projection, which is worked out here independently of the client.
class Radar : public ui_test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->SetTag(engine::Camera::kMainCameraTag);
        // Off the origin, and pitched and turned below, so that mixing up world axes and camera
        // axes would give a wrong edge instead of passing by chance.
        eye->transform()->SetPosition({3, 2, -4});
        eye->transform()->SetRotation(engine::Quaternion::Euler(10, 30, 0));
        m_Camera = eye->AddComponent<engine::Camera>();
        engine::GameObject* canvas = MakeCanvas();
        m_Panel = Rect(MakeRect("RadarRoot", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1}));
        engine::GameObject* tmpl = MakeRect("RadarIcon", nullptr, {0, 0}, {48, 48});
        tmpl->SetActive(false);
        // A scale other than 1, so that a copy which lost the template's scale can be noticed.
        tmpl->transform()->SetLocalScale({0.8f, 0.8f, 1});
        m_Icon = tmpl->AddComponent<UIUnitRadarIcon>();
        engine::GameObject* enemy = engine::GameObject::Create("Enemy");
        m_Client = enemy->AddComponent<UIUnitRadarClient>();
        m_Client->m_TemplateRadius = kRadius;
        // Init hands over the panel and the template; the client makes its own copy of the icon
        // when it first needs one.
        m_Client->Init(m_Panel, m_Icon);
    }
    static void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

    // Half the view's height and width at depth z.
    float HalfHeight(float z) const {
        // Depth times the tangent of half the field of view, in radians. With 60 degrees and depth
        // 12 that is 12 × tan 30° ≈ 6.93. The absolute value keeps the size positive for points
        // behind the camera.
        return std::fabs(z) * std::tan(m_Camera->fieldOfView * 0.5f * 3.14159265f / 180);
    }
    float HalfWidth(float z) const { return HalfHeight(z) * m_Camera->aspect(); }
    // The world point at a point of the camera's frame.
    engine::Vector3 World(const engine::Vector3& local) const {
        const engine::Transform* t = m_Camera->transform();
        // Turns first and then moves; the camera-following test uses the inverse, subtracting the
        // position before turning back.
        return t->position() + t->rotation() * local;
    }
    // Where the icon of a point of the camera's frame belongs, by the
    // camera's own projection: the screen centre's ray towards the point (a
    // point behind the camera taken in front of it), to the edge it meets.
    engine::Vector2 EdgeByProjection(const engine::Vector3& local) const {
        const engine::Vector3 v =
            m_Camera->WorldToViewportPoint(World({local.x, local.y, std::fabs(local.z)}));
        // Viewport coordinates run from 0 to 1; this moves the screen's centre to 0 and its edges
        // to -1 and 1.
        const engine::Vector2 d{v.x * 2 - 1, v.y * 2 - 1};
        // Dividing by the larger coordinate puts the point on the border. For 1.8 half-widths
        // right and 0.4 half-heights up, the reach is 1.8 and the edge point (1, 0.22). A point on
        // the axis has reach 0 and must not be passed in.
        const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
        return {d.x / reach, d.y / reach};
    }
    void ExpectIconAt(const engine::Vector2& edge, Dir face) const {
        UIUnitRadarIcon* icon = m_Client->m_RadarObjectInst.Get();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->gameObject()->activeSelf());
        EXPECT_EQ(icon->transform()->parent(), m_Panel);
        engine::RectTransform* rect = Rect(icon->gameObject());
        // Maps the edge from -1..1 to the anchor's 0..1, so (1, 0.22) becomes (1, 0.61).
        const engine::Vector2 anchor{(edge.x + 1) * 0.5f, (edge.y + 1) * 0.5f};
        EXPECT_NEAR(rect->anchorMin().x, anchor.x, 1e-4f);
        EXPECT_NEAR(rect->anchorMin().y, anchor.y, 1e-4f);
        // Equal anchors and no offset pin the icon to one relative point of the panel, so its
        // place does not depend on the panel's size in pixels.
        EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
        EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
        EXPECT_EQ(icon->m_OldDir, face);
        // The template's arrow points left; turned, it points at the edge.
        EXPECT_EQ(icon->transform()->localRotation() * engine::Vector3::left, FaceVector(face));
    }

    engine::Camera* m_Camera = nullptr;
    engine::RectTransform* m_Panel = nullptr;
    UIUnitRadarIcon* m_Icon = nullptr;
    UIUnitRadarClient* m_Client = nullptr;
};

TEST_F(Radar, TheIconSitsOnTheEdgeTowardsTheEnemyAndHidesInViewOrOnTheAxis) {
    // x = fx × half-width + beyond, y = fy × half-height, at depth z of the
    // camera's frame.
    struct Case {
        const char* name;
        float fx, fy, z, beyond;
        bool shown;
        Dir face;
    };
    // With fx or fy beyond 1 the point is outside the view in that direction. The radius cases add
    // a world distance instead: 0.5 past the right edge is within the radius of 1 and hidden, 1.5
    // is shown. At 60 degrees the top case lies 0.02 × 17.3 ≈ 0.35 above the edge, again within
    // the radius.
    const Case cases[] = {
        {"right", 1.8f, 0.4f, 12, 0, true, Dir::FACE_RIGHT},
        {"left", -2.5f, -0.6f, 12, 0, true, Dir::FACE_LEFT},
        {"top", 0.3f, 1.6f, 12, 0, true, Dir::FACE_TOP},
        {"bottom", -0.2f, -2.2f, 12, 0, true, Dir::FACE_BOT},
        {"behind, to the right", 0.3f, 0.1f, -12, 0, true, Dir::FACE_RIGHT},
        {"behind, high", 0.1f, 0.5f, -8, 0, true, Dir::FACE_TOP},
        {"before the near plane", 0.2f, 0, 0.1f, 0, true, Dir::FACE_RIGHT},
        {"in view", 0.5f, -0.5f, 12, 0, false, Dir::FACE_NONE},
        {"within the radius of the right edge", 1, 0, 12, kRadius * 0.5f, false, Dir::FACE_NONE},
        {"past the radius of the right edge", 1, 0, 12, kRadius * 1.5f, true, Dir::FACE_RIGHT},
        {"within the radius of the top edge", 0, 1.02f, 30, 0, false, Dir::FACE_NONE},
        {"behind on the axis", 0, 0, -10, 0, false, Dir::FACE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 local{c.fx * HalfWidth(c.z) + c.beyond, c.fy * HalfHeight(c.z), c.z};
        // One client goes through the cases in turn, so the hidden ones also check that an icon
        // shown just before is taken away again.
        m_Client->transform()->SetPosition(World(local));
        Frame();
        EXPECT_EQ(UIUnitRadarClient::ShownIconCount(), c.shown ? 1 : 0);
        if (c.shown) {
            // The expected place comes from the projection, the expected face from the table, so a
            // wrong side cannot cancel itself out.
            ExpectIconAt(EdgeByProjection(local), c.face);
        } else if (UIUnitRadarIcon* icon = m_Client->m_RadarObjectInst.Get()) {
            EXPECT_FALSE(icon->gameObject()->activeSelf()) << "hidden for a short time, kept";
        }
    }
}

TEST_F(Radar, TheIconFollowsTheCameraAsItTurnsZoomsAndMoves) {
    engine::Transform* eye = m_Camera->transform();
    // Kept so that later cases can return to the starting view.
    const engine::Quaternion first = eye->rotation();
    const float firstFieldOfView = m_Camera->fieldOfView;
    // Off the right edge, and still off the view after each change below.
    const engine::Vector3 enemy = World({2.5f * HalfWidth(12), 0.3f * HalfHeight(12), 12});
    m_Client->transform()->SetPosition(enemy);
    // The changes add up: each case starts from the camera the one before it left. "Turned back",
    // for instance, still has the raised position and the narrow field of view.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"as it stands", [] {}},
        {"turned towards the enemy", [&] { eye->SetRotation(engine::Quaternion::Euler(10, 36, 0)); }},
        {"zoomed in", [&] { m_Camera->fieldOfView = 40; }},
        {"raised", [&] { eye->SetPosition(eye->position() + engine::Vector3(0, 3, 0)); }},
        {"turned back", [&] { eye->SetRotation(first); }},
        {"zoomed out again", [&] { m_Camera->fieldOfView = firstFieldOfView; }},
        {"rolled", [&] { eye->SetRotation(first * engine::Quaternion::Euler(0, 0, 70)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Frame();
        ASSERT_EQ(UIUnitRadarClient::ShownIconCount(), 1);
        // The enemy stands still in the world, so its place in the camera's frame is worked out
        // again after each change.
        const engine::Vector3 local = engine::Quaternion::Inverse(eye->rotation()) * (enemy - eye->position());
        const engine::Vector2 edge = EdgeByProjection(local);
        // The larger coordinate was divided by its own size and is exactly 1 or -1, so comparing
        // with 1 needs no tolerance. An edge of (1, 0.3) faces right, (0.3, 1) faces top.
        const Dir face = std::fabs(edge.x) >= 1 ? (edge.x > 0 ? Dir::FACE_RIGHT : Dir::FACE_LEFT)
                                                : (edge.y > 0 ? Dir::FACE_TOP : Dir::FACE_BOT);
        ExpectIconAt(edge, face);
    }
}

TEST_F(Radar, OneCopyIsKeptWhileTheClientLivesAndGoesWhenItIsDisabledOrDestroyed) {
    // Three half-widths to the right, well outside the view at depth 10.
    const engine::Vector3 off{3 * HalfWidth(10), 0, 10};
    m_Client->transform()->SetPosition(World(off));
    Frame();
    UIUnitRadarIcon* first = m_Client->m_RadarObjectInst.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->localScale(), m_Icon->transform()->localScale());
    // Straight ahead on the axis: the icon hides, but its copy has to survive.
    m_Client->transform()->SetPosition(World({0, 0, 10}));
    Frame();
    m_Client->transform()->SetPosition(World(off));
    Frame();
    // The same object as before, so coming back into view reuses the copy instead of making
    // another.
    EXPECT_EQ(m_Client->m_RadarObjectInst.Get(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());

    // A Ref turns empty when its object is destroyed; the raw pointer in first could not be tested
    // after that.
    engine::Ref<UIUnitRadarIcon> copy = first;
    m_Client->SetEnabled(false);
    // The removal is checked after a frame, not right after the client is switched off.
    Frame();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(m_Client->m_RadarObjectInst);
    m_Client->SetEnabled(true);
    Frame();
    // Enabling makes a new copy, since the old one is gone; the Ref now watches that one.
    copy = m_Client->m_RadarObjectInst;
    ASSERT_TRUE(copy);
    engine::Object::Destroy(m_Client->gameObject());
    Frame();
    EXPECT_FALSE(copy);
    // The shared count must drop along with the client, or later tests would start with an icon
    // too many.
    EXPECT_EQ(UIUnitRadarClient::ShownIconCount(), 0);
}

TEST_F(Radar, WithoutATemplateOrAHostPanelNoIconIsMade) {
    // Out of view on purpose: with both parts set an icon would appear here, so its absence is due
    // to the missing one.
    m_Client->transform()->SetPosition(World({3 * HalfWidth(10), 0, 10}));
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(missing == 0 ? "no template" : "no host panel");
        // Round 0 has a panel and no template, round 1 a template and no panel.
        m_Client->m_RadarObjectTemplate = missing == 0 ? nullptr : m_Icon;
        m_Client->m_HostPanel = missing == 0 ? m_Panel : nullptr;
        Frame();
        EXPECT_FALSE(m_Client->m_RadarObjectInst);
    }
    // Init without a panel takes the class's default one.
    *UIUnitRadarClient::defaultHostPanel = m_Panel;
    // Round 1 left the client with no panel and with m_Icon as template. The null panel is
    // replaced by the default, while the null template leaves m_Icon in place.
    m_Client->Init(nullptr, nullptr);
    EXPECT_EQ(m_Client->m_HostPanel.Get(), m_Panel);
    EXPECT_EQ(m_Client->m_RadarObjectTemplate.Get(), m_Icon);
}

TEST_F(Radar, AnObjectLevelWithTheCameraSitsOnASideEdgeAtHeightZero) {
    // An unturned camera, so that the object's depth is exactly 0.
    m_Camera->transform()->SetRotation(engine::Quaternion::identity);
    // With the depth at 0 a projection would divide by zero, so these cases check the separate
    // rule: the sign of x picks the side and the height is dropped.
    struct Case {
        engine::Vector3 local;
        float x;
    };
    // {5, 3, 0} goes to the right edge and {-5, -3, 0} to the left. {0, 4, 0} has no side of its
    // own and counts as right.
    const Case cases[] = {{{5, 3, 0}, 1}, {{-5, -3, 0}, -1}, {{0, 4, 0}, 1}, {{-2, 0, 0}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        engine::Vector3 edge;
        // Asked directly first, then through the client below, so that the computation and the
        // icon's placement are checked apart.
        ASSERT_TRUE(RadarObjectHost::EdgePosition(*m_Camera, World(c.local), kRadius, edge));
        EXPECT_EQ(edge.x, c.x);
        EXPECT_EQ(edge.y, 0.0f);
        m_Client->transform()->SetPosition(World(c.local));
        Frame();
        ExpectIconAt({c.x, 0}, c.x > 0 ? Dir::FACE_RIGHT : Dir::FACE_LEFT);
    }
    // Exactly behind on the axis, perspective or orthographic: no icon.
    for (bool orthographic : {false, true}) {
        // The axis behind the camera gives no direction towards an edge in either projection, so
        // EdgePosition reports false.
        m_Camera->orthographic = orthographic;
        engine::Vector3 edge;
        EXPECT_FALSE(RadarObjectHost::EdgePosition(*m_Camera, World({0, 0, -7}), kRadius, edge)) << orthographic;
    }
}

TEST_F(Radar, TheIconWithArrowPicturesShowsTheEdgesArrowAndMovesItsPivotInstead) {
    engine::GameObject* tmpl = MakeRect("DescIcon", nullptr, {0, 0}, {48, 48});
    tmpl->SetActive(false);
    auto* desc = tmpl->AddComponent<UIUnitRadarIconWDesc>();
    engine::Transform* arrows[4];
    const char* names[4] = {"Top", "Right", "Bot", "Left"};
    // Four arrows are made, but the left one is not given to the icon, so facing left has to cope
    // with an empty slot.
    for (int i = 0; i < 4; ++i) arrows[i] = MakeRect(names[i], tmpl, {0, 0}, {8, 8})->transform();
    desc->m_TopArrowImage = arrows[0];
    desc->m_RightArrowImage = arrows[1];
    desc->m_BotArrowImage = arrows[2];
    // No left arrow: skipped.
    m_Client->Init(m_Panel, desc);
    // The pivot moves to the side that touches the edge: (0.5, 1) at the top puts the icon's upper
    // side on the border and the rest of it inside the screen.
    struct Case {
        engine::Vector3 local;
        int arrow;  // index of the arrow shown, -1 none
        engine::Vector2 pivot;
    };
    const Case cases[] = {{{0, 3 * HalfHeight(10), 10}, 0, {0.5f, 1}},
                          {{3 * HalfWidth(10), 0, 10}, 1, {1, 0.5f}},
                          {{0, -3 * HalfHeight(10), 10}, 2, {0.5f, 0}},
                          {{-3 * HalfWidth(10), 0, 10}, -1, {0, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        m_Client->transform()->SetPosition(World(c.local));
        Frame();
        // The copy has to be of the template's own kind, or its arrow pictures could not be
        // reached.
        auto* icon = dynamic_cast<UIUnitRadarIconWDesc*>(m_Client->m_RadarObjectInst.Get());
        ASSERT_NE(icon, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Reads the copy's arrows, not the template's, which stay as they were built.
            engine::Transform* shown = i == 0 ? icon->m_TopArrowImage.Get()
                                       : i == 1 ? icon->m_RightArrowImage.Get()
                                                : icon->m_BotArrowImage.Get();
            // Exactly the arrow of the current edge is on. At the left edge the index is -1, so
            // the three are off, including the one shown in the case before.
            EXPECT_EQ(shown->gameObject()->activeSelf(), i == c.arrow) << i;
        }
        EXPECT_EQ(Rect(icon->gameObject())->pivot(), c.pivot);
        // Unlike the plain icon this one is not turned; turning it as well would tilt its
        // contents.
        EXPECT_EQ(icon->transform()->localRotation(), engine::Quaternion::identity);
    }
}

// The marker host, under an unturned camera at the origin: an object off
// the right edge at the camera's height lies `d` beyond the edge's ray.
class RadarHost : public Radar {
protected:
    void SetUp() override {
        Radar::SetUp();
        // Replaces the tilted camera of the base set-up, so that the distances below can be worked
        // out from the axes alone.
        m_Camera->transform()->SetPosition({0, 0, 0});
        m_Camera->transform()->SetRotation(engine::Quaternion::identity);
        engine::GameObject* tmpl = engine::GameObject::Create("Marker");
        tmpl->SetActive(false);
        // The marker's size is a share of the screen: 0.1 high gives 72 pixels on a screen 720
        // high.
        tmpl->transform()->SetLocalScale({0.1f, 0.1f, 1});
        m_Marker = tmpl->AddComponent<engine::GUITexture>();
        engine::GameObject* unit = engine::GameObject::Create("Unit");
        m_Host = unit->AddComponent<RadarObjectHost>();
        m_Host->radarObjectTemplate = m_Marker;
        m_Host->objectRadius = 0.25f;
        // Two ranges make three grades: nearer than 2, from 2 to 5, and past 5.
        m_Host->textureRange = {2, 5};
        for (int i = 0; i < 3; ++i) m_Textures.push_back(std::make_unique<engine::Texture2D>(8, 8));
        m_Colors = {engine::Color::red, engine::Color::green, engine::Color::blue};
    }
    void PlaceBeyondRightEdge(float d) {
        // Half the view's width at depth 1, which is the sideways slope of the right edge's ray.
        const float slope = HalfWidth(1);
        const engine::Vector3 along = engine::Vector3(slope, 0, 1).normalized();
        // At right angles to the ray, since slope × 1 - 1 × slope = 0, so moving d along it
        // changes the distance from the edge by exactly d. With slope 1 and d = 10 the object is
        // at about (21.2, 0, 7.1), still in front of the camera.
        const engine::Vector3 out = engine::Vector3(1, 0, -slope).normalized();
        m_Host->transform()->SetPosition(along * 20 + out * d);
    }
    engine::GUITexture* m_Marker = nullptr;
    RadarObjectHost* m_Host = nullptr;
    std::vector<std::unique_ptr<engine::Texture2D>> m_Textures;
    std::vector<engine::Color> m_Colors;
};

TEST_F(RadarHost, TheGradeIsTheDistanceBeyondTheEdgeAmongTheRangesAndOneMoreEntryShowsTheLast) {
    struct Case {
        const char* name;
        size_t textures, colors;
        float d;
        bool shown;
        int texture, color;  // indices shown; -1: the template's own
    };
    // Distance 10 is past both ranges, so its grade is index 2. Two textures and two colours have
    // no such entry and the marker is hidden; a third texture shows it, and the shorter colour
    // list then gives its last entry, 1. The distances 1, 3 and 10 differ from the ranges by more
    // than the radius of 0.25, so the radius cannot shift a grade.
    const Case cases[] = {
        {"nearer than every range", 2, 2, 1, true, 0, 0},
        {"between the ranges", 2, 2, 3, true, 1, 1},
        {"past every range", 2, 2, 10, false, 0, 0},
        {"past every range, one more texture", 3, 2, 10, true, 2, 1},
        {"past every range, one more colour", 2, 3, 10, true, 1, 2},
        {"colours only", 0, 1, 1, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host->textureArray.clear();
        for (size_t i = 0; i < c.textures; ++i) m_Host->textureArray.push_back(m_Textures[i].get());
        m_Host->colorArray.assign(m_Colors.begin(), m_Colors.begin() + static_cast<long>(c.colors));
        m_Host->SetEnabled(false);  // a fresh copy of the template
        m_Host->SetEnabled(true);
        PlaceBeyondRightEdge(c.d);
        Frame();
        engine::GUITexture* marker = m_Host->radarObjectInst.Get();
        // Hidden may mean that no copy was made or that it is disabled; both are accepted.
        if (!c.shown) {
            EXPECT_TRUE(!marker || !marker->enabled());
            continue;
        }
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->enabled());
        // The template has no texture of its own, so with an empty list null is expected.
        EXPECT_EQ(marker->m_Texture.Get(), c.texture < 0 ? nullptr : m_Textures[static_cast<size_t>(c.texture)].get());
        EXPECT_EQ(marker->m_Color, m_Colors[static_cast<size_t>(c.color)]);
        // Square on the screen, wholly inside it, against the right edge.
        const engine::Rect r = marker->GetScreenRect();
        // Width and height are equal in pixels although the screen is not square, so the width has
        // to be corrected for the aspect.
        EXPECT_NEAR(r.width, r.height, 1e-3f);
        EXPECT_NEAR(r.height, 0.1f * engine::Screen::height(), 1e-3f);
        // The outer side touches the screen's border, so the marker's centre lies half its width
        // inside it.
        EXPECT_NEAR(r.xMax(), engine::Screen::width(), 1e-2f);
        EXPECT_NEAR(r.center().y, engine::Screen::height() * 0.5f, 1e-2f);
    }
}

TEST_F(RadarHost, TheMarkerIsDisabledInViewAndDestroyedWhenTheHostIsOff) {
    // Three colours for two ranges and no textures, so the marker has an entry at any distance.
    m_Host->colorArray = m_Colors;
    PlaceBeyondRightEdge(1);
    Frame();
    engine::Ref<engine::GUITexture> marker = m_Host->radarObjectInst;
    ASSERT_TRUE(marker);
    // Straight ahead, inside the view.
    m_Host->transform()->SetPosition({0, 0, 10});
    Frame();
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->enabled());
    PlaceBeyondRightEdge(1);
    Frame();
    // Disabling kept the copy, and the same one is switched on again.
    EXPECT_EQ(m_Host->radarObjectInst.Get(), marker.Get());
    EXPECT_TRUE(marker->enabled());
    m_Host->SetEnabled(false);  // as at the unit's death
    Frame();
    EXPECT_FALSE(marker);
    EXPECT_FALSE(m_Host->radarObjectInst);
}

TEST_F(Radar, TheEnemyArrowAsksForATargetOnceEveryFiveGameSeconds) {
    // At scale 2 a step of 0.05 advances game time by 0.1, so a period counted in real time would
    // give another number of searches and fail.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        engine::GameObject* player = engine::GameObject::Create("Player");
        // Inactive until the arrow has its transform, so the components wake together with
        // everything set.
        player->SetActive(false);
        auto* probe = player->AddComponent<SearchProbe>();
        engine::GameObject* arrowObject = engine::GameObject::Create("Arrow", player->transform());
        auto* renderer = arrowObject->AddComponent<engine::Renderer>();
        auto* arrow = player->AddComponent<EnemyArrow>();
        arrow->arrowTransform = arrowObject->transform();
        player->SetActive(true);
        EXPECT_FALSE(renderer->enabled()) << "hidden until there is a target";
        const float start = engine::Time::time();
        while (engine::Time::time() < start + 12.5f) engine::Application::StepFrame(0.05);
        // A search near the start, then about 5 and 10 seconds later; the fourth would come near
        // 15, after the 12.5 seconds end.
        ASSERT_EQ(probe->asked.size(), 3u);
        for (size_t i = 1; i < probe->asked.size(); ++i) {
            EXPECT_GE(probe->asked[i] - probe->asked[i - 1], EnemyArrow::DELAY_CHECK_TIME - 1e-4f);
            // The check runs once a frame, so a search can be late by up to one step: 0.05 game
            // seconds at scale 1, 0.1 at scale 2.
            EXPECT_LT(probe->asked[i] - probe->asked[i - 1], EnemyArrow::DELAY_CHECK_TIME + 0.05f * scale + 1e-4f);
        }
        // Removed with its probe before the next round builds its own player.
        engine::Object::Destroy(player);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(Radar, ANegativeRadiusOrAnUnorderedRangeIsAContentErrorAtItsComponent) {
    // A content file cannot hold a NaN; the same checks refuse one set otherwise.
    m_Client->m_TemplateRadius = std::nanf("");
    // Settle runs the type's checks directly. A NaN compares false with any number, so a plain
    // "less than 0" test would let it through.
    EXPECT_THROW(engine::TypeOf<UIUnitRadarClient>()->Settle(m_Client), ArgumentException);
    auto* host = engine::GameObject::Create("Host")->AddComponent<RadarObjectHost>();
    host->objectRadius = std::nanf("");
    EXPECT_THROW(engine::TypeOf<RadarObjectHost>()->Settle(host), ArgumentException);
    // Leaves the scene whose components now hold NaN before the content files are tried.
    LoadSceneText("Empty", R"({"objects": []})");
    struct Case {
        const char* component;
        const char* fields;
        const char* message;
    };
    // In [1, 4, 3] the entry at index 2 is smaller than the one before it, so the message names
    // textureRange/2. In [-1, 4] the first entry is already negative, which gives textureRange/0.
    const Case cases[] = {
        {"UIUnitRadarClient", R"({"m_TemplateRadius": -1})", "m_TemplateRadius"},
        {"RadarObjectHost", R"({"objectRadius": -0.5})", "objectRadius"},
        {"RadarObjectHost", R"({"textureRange": [1, 4, 3]})", "textureRange/2"},
        {"RadarObjectHost", R"({"textureRange": [-1, 4]})", "textureRange/0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new name for each case, so that no load can meet the file of an earlier one.
        const std::string name = "Bad" + std::to_string(n++);
        std::filesystem::create_directories(m_Dir / "resources");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is loaded.
        std::ofstream(m_Dir / "resources" / (name + ".json"))
            << R"({"objects": [{"name": "U", "components": [{"type": ")" << c.component << R"(", "fields": )"
            << c.fields << "}]}]}";
        std::string error;
        EXPECT_EQ(engine::Resources::TryLoad(name, error), nullptr);
        // The error must lead to the spot: the third case expects "Bad2.json:
        // /objects/0/components/0/fields: textureRange/2".
        EXPECT_NE(error.find(name + ".json: /objects/0/components/0/fields: " + c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace campaign_test
