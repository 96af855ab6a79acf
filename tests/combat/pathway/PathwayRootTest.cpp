// The waypoint graph search: routes, the give-up route, stamps and their
// wrap, nearest-point regions, odd links and straight-move tests against
// obstacle and one-way layers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "combat/pathway/PathwayRoot.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::Vector3;

constexpr int kObstacleLayer = 10;
constexpr int kOnewayLayer = 11;

class PathwayRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_RootObject = engine::GameObject::Create("Pathway");
        m_RootObject->SetActive(false);
    }
    void TearDown() override { m_App.reset(); }

    PathwayPoint* Point(const Vector3& pos) {
        auto* go = engine::GameObject::Create("P" + std::to_string(m_Points.size()), m_RootObject->transform());
        go->transform()->SetPosition(pos);
        m_Points.push_back(go->AddComponent<PathwayPoint>());
        return m_Points.back();
    }
    static void Link(PathwayPoint* a, PathwayPoint* b) {
        a->adjacency.push_back(b);
        b->adjacency.push_back(a);
    }
    // Activates the graph: the root gathers its points, the points measure their links.
    PathwayRoot* Build() {
        auto* root = m_RootObject->AddComponent<PathwayRoot>();
        m_RootObject->SetActive(true);
        return root;
    }
    // A straight chain of n points one metre apart along x.
    PathwayRoot* Chain(int n) {
        for (int i = 0; i < n; ++i) {
            PathwayPoint* p = Point({static_cast<float>(i), 0, 0});
            if (i > 0) Link(m_Points[static_cast<std::size_t>(i - 1)], p);
        }
        return Build();
    }
    static engine::GameObject* Wall(const Vector3& pos, const Vector3& size, int layer, float yawDegrees = 0) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles({0, yawDegrees, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    std::unique_ptr<engine::Application> m_App;
    engine::GameObject* m_RootObject = nullptr;
    std::vector<PathwayPoint*> m_Points;
};

TEST_F(PathwayRootTest, CreationRegistersTheRootAndMeasuresLinks) {
    PathwayPoint* a = Point({0, 0, 0});
    PathwayPoint* b = Point({3, 0, 4});
    Link(a, b);
    PathwayRoot* root = Build();
    EXPECT_EQ(*PathwayRoot::sceneInstance, root);
    ASSERT_EQ(root->pathwayPointArray.size(), 2u);
    ASSERT_EQ(a->adjacencyDist.size(), 1u);
    EXPECT_FLOAT_EQ(a->adjacencyDist[0], 5.0f);
    engine::Object::DestroyImmediate(m_RootObject);
    EXPECT_EQ(*PathwayRoot::sceneInstance, nullptr);
}

TEST_F(PathwayRootTest, FindPathTakesTheShorterBranch) {
    // A square with a short way over the top (via b) and a long detour below (via c).
    PathwayPoint* a = Point({0, 0, 0});
    PathwayPoint* b = Point({5, 0, 1});
    PathwayPoint* c = Point({5, 0, -6});
    PathwayPoint* d = Point({10, 0, 0});
    Link(a, c);  // the long branch is listed first, so it is reached first
    Link(a, b);
    Link(c, d);
    Link(b, d);
    PathwayRoot* root = Build();
    std::vector<Vector3> route;
    EXPECT_TRUE(root->findPath(route, {-1, 0, 0}, {11, 0, 0}));
    const std::vector<Vector3> expected{a->position(), b->position(), d->position(), {11, 0, 0}};
    EXPECT_EQ(route, expected);
}

TEST_F(PathwayRootTest, ABetterRouteFoundLaterReachesTheClosedPointsDescendants) {
    // a-c is cheap but c-d is long; a-b-d is a little longer than a-d direct
    // through c at first sight. The route must come out with the shortest length.
    PathwayPoint* a = Point({0, 0, 0});
    PathwayPoint* b = Point({2, 0, 0});
    PathwayPoint* c = Point({1, 0, 3});
    PathwayPoint* d = Point({4, 0, 0});
    PathwayPoint* e = Point({6, 0, 0});
    Link(a, c);
    Link(c, b);
    Link(a, b);
    Link(b, d);
    Link(d, e);
    PathwayRoot* root = Build();
    std::vector<PathwayPoint*> nodes;
    EXPECT_TRUE(root->findNodePath(nodes, a->position(), e->position(), a, e));
    const std::vector<PathwayPoint*> expected{e, d, b, a};
    EXPECT_EQ(nodes, expected);
    EXPECT_FLOAT_EQ(e->fdist, 6.0f);
}

TEST_F(PathwayRootTest, DegenerateGraphs) {
    {
        PathwayRoot* root = Build();  // no points at all
        std::vector<Vector3> route;
        EXPECT_FALSE(root->findPath(route, {0, 0, 0}, {5, 0, 0}));
        EXPECT_EQ(route, std::vector<Vector3>{Vector3(5, 0, 0)});
        engine::Object::DestroyImmediate(root);
    }
    PathwayRoot* root = Chain(3);
    std::vector<Vector3> route;
    // Start and destination both nearest to the middle point.
    EXPECT_TRUE(root->findPath(route, {0.9f, 0, 0.2f}, {1.2f, 0, -0.3f}));
    const std::vector<Vector3> expected{m_Points[1]->position(), {1.2f, 0, -0.3f}};
    EXPECT_EQ(route, expected);
}

TEST_F(PathwayRootTest, GivingUpRoutesToTheMostPromisingClosedPoint) {
    PathwayRoot* root = Chain(150);
    ASSERT_EQ(root->maxSearchCount, 100);
    std::vector<Vector3> route;
    EXPECT_FALSE(root->findPath(route, {0, 0, 0}, {149, 0, 0}));
    // 100 expansions close points 0-99; point 99 scores least on fdist + 4 hdist.
    ASSERT_EQ(route.size(), 101u);
    EXPECT_EQ(route[99], Vector3(99, 0, 0));
    EXPECT_EQ(route.back(), Vector3(149, 0, 0));
    EXPECT_TRUE(root->openNodes.empty());
    EXPECT_TRUE(root->closedNodes.empty());
}

TEST_F(PathwayRootTest, GivingUpWeighsTheDistanceToGoFourTimes) {
    // Destination point z is cut off. Closed points: a (start, score 40),
    // f (short route, far to go) and n (longer route, near the goal). On
    // plain fdist + hdist f would win (10 against 12.1); weighted, n wins.
    PathwayPoint* a = Point({0, 0, 0});
    PathwayPoint* f = Point({1, 0, 0});  // fdist 1, hdist 9: score 37
    PathwayPoint* n = Point({8, 0, 3});  // fdist 8.54, hdist 3.61: score 22.97
    PathwayPoint* z = Point({10, 0, 0});
    Link(a, f);
    Link(a, n);
    PathwayRoot* root = Build();
    std::vector<PathwayPoint*> nodes;
    EXPECT_FALSE(root->findNodePath(nodes, a->position(), z->position(), a, z));
    const std::vector<PathwayPoint*> expected{n, a};
    EXPECT_EQ(nodes, expected);
}

TEST_F(PathwayRootTest, StampsMarkOnlyThePointsOfTheCurrentSearch) {
    PathwayRoot* root = Chain(6);
    std::vector<Vector3> route;
    ASSERT_TRUE(root->findPath(route, {5, 0, 0}, {0, 0, 0}));
    const uint32_t first = root->searchNum;
    for (PathwayPoint* p : m_Points) EXPECT_EQ(p->searchNum, first);
    // The second search stops at point 2: points 0 and 1 keep the old stamp,
    // and the points closed before do not count as closed now.
    route.clear();
    ASSERT_TRUE(root->findPath(route, {4, 0, 0}, {2, 0, 0}));
    EXPECT_EQ(root->searchNum, first + 1);
    EXPECT_EQ(m_Points[0]->searchNum, first);
    EXPECT_EQ(m_Points[3]->searchNum, first + 1);
    const std::vector<Vector3> expected{{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(route, expected);
}

TEST_F(PathwayRootTest, TheCounterWrapsToOneAndClearsEveryStamp) {
    PathwayRoot* root = Chain(4);
    root->searchNum = std::numeric_limits<uint32_t>::max() - 1;
    // Stale stamps: point 2 claims number 1 and is closed, so without the
    // clearing it would look already expanded by the new search.
    m_Points[2]->searchNum = 1;
    m_Points[2]->closed = true;
    m_Points[2]->gdist = -100;
    m_Points[3]->searchNum = 7;
    std::vector<PathwayPoint*> nodes;
    EXPECT_TRUE(root->findNodePath(nodes, {0, 0, 0}, {2, 0, 0}, m_Points[0], m_Points[2]));
    EXPECT_EQ(root->searchNum, 1u);
    const std::vector<PathwayPoint*> expected{m_Points[2], m_Points[1], m_Points[0]};
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(m_Points[3]->searchNum, 0u);  // not reached, cleared
    nodes.clear();
    EXPECT_TRUE(root->findNodePath(nodes, {0, 0, 0}, {2, 0, 0}, m_Points[0], m_Points[2]));
    EXPECT_EQ(root->searchNum, 2u);
}

TEST_F(PathwayRootTest, BoundNeighboursOfAChain) {
    // On a line each point is bounded by its direct neighbours only.
    PathwayRoot* root = Chain(4);
    (void)root;
    const std::vector<std::vector<int>> bounds{{1}, {0, 2}, {1, 3}, {2}};
    for (std::size_t i = 0; i < m_Points.size(); ++i) {
        std::vector<int> got;
        for (const auto& b : m_Points[i]->boundNeighbourArray) got.push_back(std::stoi(b->gameObject()->GetName().substr(1)));
        EXPECT_EQ(got, bounds[i]) << "point " << i;
        ASSERT_EQ(m_Points[i]->boundNeighbourPosArray.size(), bounds[i].size());
        EXPECT_FLOAT_EQ(m_Points[i]->boundNeighbourPosArray[0].x, (static_cast<float>(i) + bounds[i][0]) / 2);
    }
}

TEST_F(PathwayRootTest, NearestPointRecordSkipsTheScanInsideItsRegion) {
    PathwayRoot* root = Chain(4);  // points at x = 0, 1, 2, 3
    struct Step {
        float x;       // query position on the line
        int expected;  // point returned
    };
    // Without a record: the nearest, the first of equals.
    EXPECT_EQ(root->findNearestPathwayPoint({1.5f, 0, 0}, nullptr), m_Points[1]);
    EXPECT_EQ(root->findNearestPathwayPoint({7, 0, 0}, nullptr), m_Points[3]);
    NearestPathwayPoint record;
    const Step walk[] = {{0.2f, 0}, {0.5f, 0}, {0.7f, 1}, {1.5f, 1}, {1.6f, 2}, {9, 3}, {-4, 0}};
    for (const Step& s : walk) {
        EXPECT_EQ(root->findNearestPathwayPoint({s.x, 0, 0}, &record), m_Points[static_cast<std::size_t>(s.expected)])
            << "x " << s.x;
        EXPECT_EQ(record.firstNearPoint.Get(), m_Points[static_cast<std::size_t>(s.expected)]);
    }
    // While the record's point still holds the position it is answered
    // without a scan, even when the point set has changed since.
    record.firstNearPoint = m_Points[3];
    root->pathwayPointArray.clear();
    EXPECT_EQ(root->findNearestPathwayPoint({2.8f, 0, 0}, &record), m_Points[3]);
    EXPECT_EQ(root->findNearestPathwayPoint({0, 0, 0}, &record), nullptr);
}

TEST_F(PathwayRootTest, OddLinksAreLoggedAndSkipped) {
    PathwayPoint* a = Point({0, 0, 0});
    PathwayPoint* b = Point({1, 0, 0});
    PathwayPoint* c = Point({2, 0, 0});
    a->adjacency = {nullptr, a, b};
    b->adjacency = {a, c};  // c does not link back
    PathwayRoot* root = Build();
    engine::LogCapture log;
    root->FindOddAdjacency();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PathPoint P0 has adjacency null"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PathPoint P0 has adjacency to itself"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "PathPoint P1 has one-way adjacency to P2"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 3);
    std::vector<PathwayPoint*> nodes;
    EXPECT_TRUE(root->findNodePath(nodes, a->position(), c->position(), a, c));
    EXPECT_EQ(nodes, (std::vector<PathwayPoint*>{c, b, a}));
}

TEST_F(PathwayRootTest, ShowNextFindPathNodeLogsOneSearch) {
    PathwayRoot* root = Chain(3);
    root->showNextFindPathNode = true;
    engine::LogCapture log;
    std::vector<Vector3> route;
    root->findPath(route, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "findNodePath P"), 3);
    EXPECT_FALSE(root->showNextFindPathNode);
    log.Clear();
    root->findPath(route, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
}

TEST_F(PathwayRootTest, StraightMovesAgainstObstacleAndOneWayLayers) {
    PathwayRoot* root = Build();
    root->obstacleLayerMask = 1 << kObstacleLayer;
    // A one-way panel across z = 5 whose forward is +z, and a wall across x = 5.
    Wall({0, 1, 5}, {4, 2, 0.2f}, kOnewayLayer);
    Wall({5, 1, 0}, {0.2f, 2, 4}, kObstacleLayer);
    struct Case {
        const char* what;
        int32_t onewayMask;
        Vector3 from, to;
        bool blocked;
    };
    const Case cases[] = {
        {"open ground", 1 << kOnewayLayer, {0, 0, 0}, {0, 0, -4}, false},
        {"no distance", 1 << kOnewayLayer, {1, 0, 1}, {1, 0, 1}, false},
        {"through the wall", 0, {0, 0, 0}, {8, 0, 0}, true},
        {"through the wall, one-way layers on", 1 << kOnewayLayer, {0, 0, 0}, {8, 0, 0}, true},
        {"one-way panel along its forward", 1 << kOnewayLayer, {0, 0, 0}, {0, 0, 8}, false},
        {"one-way panel against its forward", 1 << kOnewayLayer, {0, 0, 8}, {0, 0, 0}, true},
        {"panel layer unknown: passes both ways", 0, {0, 0, 8}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        root->onewayLayerMask = c.onewayMask;
        EXPECT_EQ(root->rayCastTest(0.3f, 2, c.from, c.to), c.blocked) << c.what;
    }
}

TEST_F(PathwayRootTest, SmoothPathReturnsTheFarthestPositionInSight) {
    PathwayRoot* root = Build();
    root->obstacleLayerMask = 1 << kObstacleLayer;
    Wall({5, 1, 0}, {0.2f, 2, 4}, kObstacleLayer);  // across x = 5, z in [-2, 2]
    // Around the wall's top end: index 2 is in sight, index 3 behind the wall.
    const std::vector<Vector3> route{{0, 0, 0}, {2, 0, 1}, {5, 0, 3}, {8, 0, 0}, {10, 0, 0}};
    EXPECT_EQ(root->smoothPath(0.3f, 2, {0, 0, 0}, route, 0, false), 2);
    // A position horizontally on the source stops the scan.
    const std::vector<Vector3> back{{0, 0, 0}, {2, 0, 0}, {0.005f, 0, 0}};
    EXPECT_EQ(root->smoothPath(0.3f, 2, {0, 0, 0}, back, 0, false), 0);
    // Nothing beyond minStep in sight: minStep, or -1 when it is tested and blocked too.
    const std::vector<Vector3> hidden{{0, 0, 0}, {8, 0, 0}, {9, 0, 0}};
    EXPECT_EQ(root->smoothPath(0.3f, 2, {0, 0, 0}, hidden, 1, false), 1);
    EXPECT_EQ(root->smoothPath(0.3f, 2, {0, 0, 0}, hidden, 1, true), -1);
    EXPECT_EQ(root->smoothPath(0.3f, 2, {0, 0, 0}, hidden, 0, true), 0);
}

}  // namespace
