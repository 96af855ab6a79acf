// Navmesh building and queries on a small walled floor: a 20 m floor cut
// by a wall with one 2 m gap, and a separate island 20 m away.

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/math/Vector2.h"
#include "engine/nav/NavMeshData.h"
#include "engine/core/scene/SceneManager.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;

namespace {

constexpr float kCell = 0.3f;  // the build's voxel size: answers are this close

class NavMeshTest : public NavTest {
protected:
    NavMeshTest() {
        root = GameObject::Create("Arena");
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, root->transform());
        Box("WallWest", {-3, 1, 0}, {14, 2, 1}, root->transform());  // x -10..4
        Box("WallEast", {8, 1, 0}, {4, 2, 1}, root->transform());    // x 6..10: the gap is x 4..6
        Box("Island", {30, -0.5f, 0}, {6, 1, 6}, root->transform());
        source = root->AddComponent<NavMeshSource>();
    }
    GameObject* root = nullptr;
    NavMeshSource* source = nullptr;
};

// Whether the segment a-b crosses the wall line z = 0 outside the gap.
bool CrossesWall(const Vector3& a, const Vector3& b) {
    if ((a.z < 0) == (b.z < 0)) return false;
    const float t = a.z / (a.z - b.z);
    const float x = a.x + (b.x - a.x) * t;
    return x < 4.0f || x > 6.0f;
}

TEST_F(NavMeshTest, PathsGoAroundTheWallStopShortOfCutOffGoalsAndFailOffTheMesh) {
    ASSERT_TRUE(source->Build());
    struct Case {
        const char* name;
        Vector3 from, to;
        bool found;
        NavMeshPathStatus status;
        Vector3 end;  // expected last corner (checked when found)
    };
    const Case cases[] = {
        {"through the gap", {0, 0, -5}, {0, 0, 5}, true, NavMeshPathStatus::Complete, {0, 0, 5}},
        {"same side, straight", {-5, 0, -5}, {5, 0, -5}, true, NavMeshPathStatus::Complete, {5, 0, -5}},
        // The island is on the mesh but not reachable: the path ends at the
        // floor's east edge, as near the goal as the floor allows.
        {"to the island", {0, 0, -5}, {30, 0, -2}, true, NavMeshPathStatus::Partial, {9.5f, 0, -2}},
        {"goal off every mesh", {0, 0, -5}, {0, 0, 60}, false, NavMeshPathStatus::Invalid, {}},
        {"start off every mesh", {0, 20, 60}, {0, 0, 5}, false, NavMeshPathStatus::Invalid, {}},
        {"NaN goal", {0, 0, -5}, {NAN, 0, 5}, false, NavMeshPathStatus::Invalid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        path.corners.push_back({1, 2, 3});  // stale corners are cleared
        EXPECT_EQ(NavMesh::FindPath(c.from, c.to, kNavAllAreas, path), c.found);
        EXPECT_EQ(path.status, c.status);
        if (!c.found) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_NEAR(path.corners.front().x, c.from.x, kCell);
        EXPECT_NEAR(path.corners.front().z, c.from.z, kCell);
        EXPECT_NEAR(path.corners.back().x, c.end.x, kCell);
        EXPECT_NEAR(path.corners.back().z, c.end.z, kCell);
        for (size_t i = 1; i < path.corners.size(); ++i)
            EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    }
}

TEST_F(NavMeshTest, NearestPointsLieOnTheFloorWithinTheRadiusOnly) {
    ASSERT_TRUE(source->Build());
    struct Case {
        const char* name;
        Vector3 at;
        float radius;
        bool hit;
        Vector3 expected;
    };
    const Case cases[] = {
        {"just above the floor", {2, 0.8f, -3}, 2, true, {2, 0, -3}},
        {"beside the floor edge", {12, 0, -3}, 3, true, {9.5f, 0, -3}},  // the edge is the agent's radius in
        {"too far above", {2, 6, -3}, 2, false, {}},
        {"inside the wall, the floor beside it", {-3, 0, 0}, 1.5f, true, {-3, 0, -1}},
        {"NaN point", {NAN, 0, 0}, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::FindNearestPoint(c.at, c.radius, kNavAllAreas, hit), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, kCell);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
        EXPECT_NEAR(std::fabs(hit.position.z), std::fabs(c.expected.z), kCell);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.at, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
    }
    // An area mask without the walkable area's bit finds nothing.
    NavMeshHit none;
    EXPECT_FALSE(NavMesh::FindNearestPoint({2, 0.5f, -3}, 2, 0, none));
    EXPECT_FALSE(NavMesh::FindNearestPoint({2, 0.5f, -3}, NAN, kNavAllAreas, none));
    EXPECT_FALSE(NavMesh::FindNearestPoint({2, 0.5f, -3}, -1, kNavAllAreas, none));
}

// A radius far beyond the mesh finds the same nearest point a fitting one does.
TEST_F(NavMeshTest, AHugeOrInfiniteRadiusFindsTheNearestPoint) {
    ASSERT_TRUE(source->Build());
    struct Case {
        Vector3 at;
        Vector3 expected;
    };
    const Case cases[] = {
        {{12, 0, -3}, {9.5f, 0, -3}},  // beside the floor's east edge
        {{500, 0, 0}, {32.25f, 0, 0}},  // far east: the island's east edge (x 33 less the agent, in voxels)
    };
    for (const Case& c : cases)
        for (float radius : {1e5f, 1e30f, INFINITY}) {
            SCOPED_TRACE(testing::Message() << c.at.x << " radius " << radius);
            NavMeshHit hit;
            ASSERT_TRUE(NavMesh::FindNearestPoint(c.at, radius, kNavAllAreas, hit));
            EXPECT_NEAR(hit.position.x, c.expected.x, kCell);
            EXPECT_NEAR(hit.position.z, c.expected.z, kCell);
            EXPECT_NEAR(hit.position.y, 0, 0.25f);
        }
}

TEST_F(NavMeshTest, ARayStopsAtTheEdgeItMeetsAndPassesOpenGround) {
    ASSERT_TRUE(source->Build());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::CastRay({0, 0, -5}, {0, 0, 5}, kNavAllAreas, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -1.0f, kCell);  // the wall's face (z -0.5) less the agent's radius
    EXPECT_NEAR(hit.position.x, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);  // the edge faces back along the ray
    EXPECT_NEAR(hit.distance, 4.0f, kCell);

    NavMeshHit open;
    EXPECT_FALSE(NavMesh::CastRay({-5, 0, -5}, {5, 0, -5}, kNavAllAreas, open));
    EXPECT_FALSE(open.hit);
    EXPECT_NEAR(open.position.x, 5, 1e-3f);
    EXPECT_NEAR(open.position.z, -5, 1e-3f);
}

TEST_F(NavMeshTest, EachAgentTypeGetsItsOwnMeshSoAWideAgentCannotPassTheGap) {
    NavAgentSettings narrow;  // radius 0.5: 1 m of the 2 m gap is left
    narrow.name = "Narrow";
    NavAgentSettings wide;  // agent type 1
    wide.name = "Wide";
    wide.radius = 1.2f;  // wider than half the gap
    nav.SetAgents({narrow, wide});
    ASSERT_TRUE(source->Build());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::FindPath({0, 0, -5}, {0, 0, 5}, NavQueryFilter{0, kNavAllAreas}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_TRUE(NavMesh::FindPath({0, 0, -5}, {0, 0, 5}, NavQueryFilter{1, kNavAllAreas}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().z, 0);
    // An agent type with no mesh finds nothing.
    EXPECT_FALSE(NavMesh::FindPath({0, 0, -5}, {0, 0, 5}, NavQueryFilter{3, kNavAllAreas}, path));
    // The wide mesh keeps farther from the edge.
    NavMeshHit a, b;
    ASSERT_TRUE(NavMesh::FindNearestPoint({12, 0, -3}, 4, NavQueryFilter{0, kNavAllAreas}, a));
    ASSERT_TRUE(NavMesh::FindNearestPoint({12, 0, -3}, 4, NavQueryFilter{1, kNavAllAreas}, b));
    EXPECT_NEAR(b.position.x, 10 - 1.2f, kCell);
    EXPECT_GT(a.position.x, b.position.x);
}

TEST_F(NavMeshTest, ASourceWithoutGroundWarnsAndAnswersFalseAndADestroyedSourceTakesItsMeshAlong) {
    std::vector<std::string> warnings;
    Log::SetSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    ASSERT_TRUE(source->Build());
    GameObject* empty = GameObject::Create("Empty");
    empty->SetLayer(3);
    auto* bare = empty->AddComponent<NavMeshSource>();
    bare->m_Layers = LayerMask(1 << 3);  // no shape is on layer 3
    EXPECT_FALSE(bare->Build());
    EXPECT_FALSE(bare->isBuilt());
    Log::SetSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Empty"), std::string::npos);
    EXPECT_NE(warnings[0].find("no walkable ground"), std::string::npos);

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::FindNearestPoint({0, 0, -5}, 1, kNavAllAreas, hit));
    Object::DestroyImmediate(root);
    EXPECT_FALSE(NavMesh::FindNearestPoint({0, 0, -5}, 1, kNavAllAreas, hit));
}

// Hides its object when it wakes, as the arena's baking root does.
class HideOnCreated : public Component {
public:
    void OnCreated() override {
        Events().push_back("OnCreated");
        gameObject()->SetActive(false);
    }
};

TEST_F(NavMeshTest, ALoadedSceneBuildsItsSourcesBeforeAnyOfItsObjectsWakes) {
    Object::DestroyImmediate(root);
    MemoryScenes scenes;
    scenes.scenes["Walled"] = [](SceneBuilder& b) {
        GameObject* bake = b.CreateObject("Bake");
        GameObject* floor = b.CreateObject("Floor", bake->transform());
        floor->transform()->SetPosition({0, -0.5f, 0});
        b.AddComponent<ShapeHolder>(floor)->shape.size = {20, 1, 20};
        b.AddComponent<HideOnCreated>(bake);
        b.AddComponent<NavMeshSource>(b.CreateObject("Navigation"));
    };
    SceneManager::SetSceneSource(&scenes);
    Events().clear();
    SceneManager::LoadScene("Walled");
    Application::StepFrame(0.02);
    SceneManager::SetSceneSource(nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"collect", "OnCreated"}));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::FindNearestPoint({0, 0.5f, 0}, 1, kNavAllAreas, hit));
    EXPECT_FALSE(GameObject::Find("Floor"));  // hidden since, yet walkable
}

TEST_F(NavMeshTest, RoundShapesAndMeshesAreObstaclesAndGround) {
    Object::DestroyImmediate(root);
    GameObject* arena = GameObject::Create("Arena");
    // A floor of two triangles in the engine's winding, seen from above.
    GameObject* floor = GameObject::Create("Floor", arena->transform());
    auto* mesh = floor->AddComponent<ShapeHolder>();
    mesh->shape.kind = NavShapeKind::Mesh;
    mesh->shape.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    mesh->shape.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 9};  // the last triangle's index is out of range: skipped
    GameObject* rock = GameObject::Create("Rock", arena->transform());
    rock->transform()->SetPosition({0, 0, 0});
    auto* sphere = rock->AddComponent<ShapeHolder>();
    sphere->shape.kind = NavShapeKind::Sphere;
    sphere->shape.radius = 2;
    GameObject* post = GameObject::Create("Post", arena->transform());
    post->transform()->SetPosition({5, 1, 5});
    auto* capsule = post->AddComponent<ShapeHolder>();
    capsule->shape.kind = NavShapeKind::Capsule;
    capsule->shape.radius = 1;
    capsule->shape.height = 4;
    ASSERT_TRUE(arena->AddComponent<NavMeshSource>()->Build());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::FindNearestPoint({-6, 0.3f, -6}, 1, kNavAllAreas, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    // Neither the rock's middle nor the post is walkable from the floor.
    for (const Vector3& blocked : {Vector3(0, 0, 0), Vector3(5, 0, 5)}) {
        NavMeshHit near;
        ASSERT_TRUE(NavMesh::FindNearestPoint(blocked, 4, kNavAllAreas, near));
        EXPECT_GT(Vector2(near.position.x - blocked.x, near.position.z - blocked.z).magnitude(), 0.9f);
    }
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::FindPath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);  // around the rock
}

}  // namespace

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace {

// A point straight above the shared edge of two polygons is equally near to
// both: the lower polygon id wins, whichever Detour's tree visits first.
TEST_F(NavMeshTest, APointEquallyNearTwoPolygonsGoesToTheLowerId) {
    ASSERT_TRUE(source->Build());
    const NavMeshData* mesh = nav.MeshesFor(0).front();
    const dtNavMesh* dt = mesh->mesh();
    const dtMeshTile* tile = dt->getTile(0);
    ASSERT_TRUE(tile && tile->header);
    const dtPolyRef base = dt->getPolyRefBase(tile);
    int ties = 0;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& p = tile->polys[i];
        for (int e = 0; e < p.vertCount; ++e) {
            const unsigned short nei = p.neis[e];
            if (!nei || (nei & DT_EXT_LINK) || nei - 1 <= i) continue;  // each inner edge once
            const float* a = &tile->verts[p.verts[e] * 3];
            const float* b = &tile->verts[p.verts[(e + 1) % p.vertCount] * 3];
            const Vector3 mid((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 1.0f, (a[2] + b[2]) / 2);
            const dtPolyRef refA = base | static_cast<dtPolyRef>(i), refB = base | static_cast<dtPolyRef>(nei - 1);
            // Only where both polygons really are equally near.
            float ca[3], cb[3];
            const float at[3] = {mid.x, mid.y, mid.z};
            mesh->query()->closestPointOnPoly(refA, at, ca, nullptr);
            mesh->query()->closestPointOnPoly(refB, at, cb, nullptr);
            if (ca[0] != cb[0] || ca[1] != cb[1] || ca[2] != cb[2]) continue;
            NavMeshHit hit;
            uint64_t ref = 0;
            ASSERT_TRUE(mesh->Nearest(mid, {0.5f, 2, 0.5f}, kNavAllAreas, hit, ref));
            EXPECT_EQ(ref, std::min(refA, refB));
            ++ties;
        }
    }
    EXPECT_GT(ties, 0);  // the floor has inner edges at all
}

}  // namespace

namespace {

// Shapes whose bounds are not finite, or lie far beyond any arena, are left
// out of the build with one warning naming them; the good floor still builds.
TEST_F(NavMeshTest, ShapesWithNonFiniteOrFarBoundsAreLeftOutAndTheFloorStillBuilds) {
    std::vector<std::string> warnings;
    Log::SetSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    struct Bad {
        const char* name;
        void (*spoil)(GameObject&);
    };
    const Bad bad[] = {
        {"HugeScale", [](GameObject& g) { g.transform()->SetLocalScale({3e38f, 1, 1}); }},
        {"NaNSize", [](GameObject& g) { g.GetComponent<ShapeHolder>()->shape.size = {NAN, 1, 1}; }},
        {"InfiniteRadius",
         [](GameObject& g) {
             auto& s = g.GetComponent<ShapeHolder>()->shape;
             s.kind = NavShapeKind::Sphere;
             s.radius = INFINITY;
         }},
        {"NaNScale", [](GameObject& g) { g.transform()->SetLocalScale({1, NAN, 1}); }},
        {"NaNPosition", [](GameObject& g) { g.transform()->SetPosition({NAN, 0, 0}); }},
        {"FarAway", [](GameObject& g) { g.transform()->SetPosition({1e30f, 0, 0}); }},
    };
    for (const Bad& b : bad) b.spoil(*Box(b.name, {0, 3, 0}, {10, 1, 10}, root->transform()));
    EXPECT_TRUE(source->Build());
    Log::SetSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    for (const Bad& b : bad) EXPECT_NE(warnings[0].find(b.name), std::string::npos) << b.name;
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::FindNearestPoint({2, 0.5f, -3}, 1, kNavAllAreas, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
}

}  // namespace
