#pragma once
// PathwayRoot — the waypoint graph of a scene and its route search.
//
// The points are PathwayPoint components on the root's descendants, gathered
// once at creation in hierarchy order. A search is best-first: the open list
// stays sorted by estimate (route so far plus straight distance to go), so
// the best point is always first, and it gives up after `maxSearchCount`
// expansions with the route to the most promising closed point. Each search
// takes a new number and stamps the points it reaches, so stale state from
// an earlier search is recognised instead of cleared. A route can then be
// shortened by straight sphere casts against obstacle and one-way layers.
//
// Links that are empty or point back at their own point are skipped by the
// search; FindOddAdjacency logs them for the author.

#include <cstdint>
#include <vector>

#include "combat/pathway/NearestPathwayPoint.h"
#include "combat/pathway/PathwayNodeList.h"
#include "combat/pathway/PathwayPoint.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

class PathwayRoot : public engine::Component {
    BD_REFLECT_OBJECT(PathwayRoot)
public:
    static constexpr float RAYCAST_INC_Y = 0.5f;  // height added to a source before a straight-move test

    // The three half-space tests of the nearest-point regions, with
    // S = sourcePos and C = candidatePos.
    struct NeighbourPointPair {
        engine::Vector3 sourcePos;
        engine::Vector3 candidatePos;
        // C lies on S's side of the perpendicular bisector of S and n.
        bool candidateInsideNeighbour(const PathwayPoint* n) const;
        // As above against a midpoint p, the bisector itself counting as inside.
        bool candidateInsideOnNeighbour(const engine::Vector3& p) const;
        // n lies at or beyond the bisector of S and C.
        bool neighbourOutsideCandidate(const PathwayPoint* n) const;
    };

    static engine::Static<PathwayRoot*> sceneInstance;  // the root of the loaded scene, null without one

    engine::Ref<engine::Collider> worldBound;          // authored; nothing reads it
    int32_t maxSearchCount = 100;                      // expansions allowed per search
    int32_t obstacleLayerMask = 0;                     // layers that block a straight move
    int32_t onewayLayerMask = 0;                       // layers that block only against their forward
    bool showNextFindPathNode = false;                 // log each expansion of the next search, then reset
    std::vector<PathwayPoint*> pathwayPointArray;      // every point under the root, hierarchy order
    uint32_t searchNum = 0;                            // number of the current search
    PathwayNodeList openNodes;                         // reached, not yet expanded, sorted by gdist
    PathwayNodeList closedNodes;                       // expanded, in expansion order
    std::vector<PathwayPoint*> pathwayPointPath;       // scratch route of findPath, destination first

    void OnCreated() override;
    void OnDestroyed() override;

    // The point whose region holds pos: the caller's last one while pos
    // stays inside it, else the nearest by a full scan (stored in prevNear).
    PathwayPoint* findNearestPathwayPoint(const engine::Vector3& pos, NearestPathwayPoint* prevNear);
    // Appends the route from destPathPoint back to srcPathPoint (destination
    // first); false when the search gave up and the route ends short.
    bool findNodePath(std::vector<PathwayPoint*>& resultPathArray, const engine::Vector3& srcPos,
                      const engine::Vector3& destPos, PathwayPoint* srcPathPoint, PathwayPoint* destPathPoint);
    // Appends the route's positions from start to end, then destPos; missing
    // points become the nearest ones. False when no full route was found.
    bool findPath(std::vector<engine::Vector3>& resultPoint, const engine::Vector3& srcPos,
                  const engine::Vector3& destPos, PathwayPoint* srcPathPoint = nullptr,
                  PathwayPoint* destPathPoint = nullptr);
    // Index of the farthest route position reachable in a straight line from
    // srcPos, not below minStep; -1 when testMinStep and even minStep is blocked.
    int smoothPath(float bodyRadius, float bodyHeight, const engine::Vector3& srcPos,
                   const std::vector<engine::Vector3>& resultPoint, int minStep, bool testMinStep);
    // True when a sphere of bodyRadius moving from curPos to targetPos is blocked.
    bool rayCastTest(float bodyRadius, float bodyHeight, const engine::Vector3& curPos,
                     const engine::Vector3& targetPos) const;
    // Logs empty, self and one-way links of every point under the root.
    void FindOddAdjacency();

    void clearNodeList(PathwayNodeList& list) { list.clear(); }
    // Passes an improved route length of parentPathNode on to its descendants.
    void recurUpdateChildNodes(PathwayPoint* parentPathNode);

private:
    void buildBoundNeighbour();
    void insertOpenSorted(PathwayPoint* p);
    void reorderOpen(PathwayPoint* p);
    void appendRoute(std::vector<PathwayPoint*>& out, PathwayPoint* from) const;
    void endSearch();
};
