/*
 * Finds routes over a scene's waypoint graph and tests straight moves against colliders. At
 * creation it collects the child points and works out their bounding neighbours, which later let a
 * remembered nearest point be confirmed without a scan. findPath picks the end points, runs the A*
 * search in findNodePath and returns positions; smoothPath tells how far along such a list a body
 * can go straight. Search state lives on the points and in two shared lists, so one search must
 * end before another begins.
 */
#include "combat/pathway/PathwayRoot.h"

#include <limits>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

BD_REGISTER_TYPE(PathwayRoot)

engine::Static<PathwayRoot*> PathwayRoot::sceneInstance{nullptr};

void PathwayRoot::Reflect(engine::TypeBuilder<PathwayRoot>& type) {
    type.Base<engine::Component>()
        .Field("worldBound", &PathwayRoot::worldBound)
        .Field("maxSearchCount", &PathwayRoot::maxSearchCount)
        .Field("obstacleLayerMask", &PathwayRoot::obstacleLayerMask)
        .Field("onewayLayerMask", &PathwayRoot::onewayLayerMask)
        .Field("showNextFindPathNode", &PathwayRoot::showNextFindPathNode);
}

using engine::Vector3;

// Tests whether the candidate falls short of the plane through n at right angles to the line from
// the source. With the source at 0 and n at 4, a candidate at 3 is inside (12 < 16) and one at 5
// is not (20).
bool PathwayRoot::NeighbourPointPair::candidateInsideNeighbour(const PathwayPoint* n) const {
    const Vector3 toN = n->position() - sourcePos;
    return Vector3::Dot(candidatePos - sourcePos, toN) < toN.sqrMagnitude();
}

// The same test against a bare position, but a candidate exactly on the plane counts as inside.
bool PathwayRoot::NeighbourPointPair::candidateInsideOnNeighbour(const Vector3& p) const {
    const Vector3 toP = p - sourcePos;
    return Vector3::Dot(candidatePos - sourcePos, toP) <= toP.sqrMagnitude();
}

bool PathwayRoot::NeighbourPointPair::neighbourOutsideCandidate(const PathwayPoint* n) const {
    const Vector3 toC = candidatePos - sourcePos;
    return Vector3::Dot(n->position() - sourcePos, toC) >= toC.sqrMagnitude();
}

void PathwayRoot::OnCreated() {
    pathwayPointArray = gameObject()->GetComponentsInChildren<PathwayPoint>();
    openNodes.clear();
    closedNodes.clear();
    pathwayPointPath.clear();
    pathwayPointPath.reserve(16);
    // Reads live positions, so it does not matter whether the points' own OnCreated has run.
    buildBoundNeighbour();
    *sceneInstance = this;
}

void PathwayRoot::OnDestroyed() {
    // Another root may have registered itself since; its entry has to stay.
    if (*sceneInstance == this) *sceneInstance = nullptr;
    openNodes.clear();
    closedNodes.clear();
    pathwayPointArray.clear();
}

// A point's bound neighbours are the points whose bisector planes cut its
// nearest-point region: a later point joins when it is inside every current
// bound, and pushes out the bounds that lie beyond it.
void PathwayRoot::buildBoundNeighbour() {
    std::vector<PathwayPoint*> bounds;
    for (PathwayPoint* p : pathwayPointArray) {
        bounds.clear();
        NeighbourPointPair pair{p->position(), {}};
        for (PathwayPoint* q : pathwayPointArray) {
            if (q == p) continue;
            pair.candidatePos = q->position();
            bool inside = true;
            for (PathwayPoint* b : bounds) {
                if (!pair.candidateInsideNeighbour(b)) {
                    inside = false;
                    break;
                }
            }
            if (!inside) continue;
            // With p at 0 and a bound at 4, a candidate at 3 is inside (12 < 16) and the old bound
            // lies beyond it (12 >= 9), so 3 replaces 4 and the stored midpoint becomes 1.5.
            std::erase_if(bounds, [&](PathwayPoint* b) { return pair.neighbourOutsideCandidate(b); });
            bounds.push_back(q);
        }
        p->boundNeighbourArray.assign(bounds.begin(), bounds.end());
        p->boundNeighbourPosArray.clear();
        for (PathwayPoint* b : bounds) p->boundNeighbourPosArray.push_back((b->position() + pair.sourcePos) * 0.5f);
    }
}

PathwayPoint* PathwayRoot::findNearestPathwayPoint(const Vector3& pos, NearestPathwayPoint* prevNear) {
    if (prevNear) {
        if (PathwayPoint* f = prevNear->firstNearPoint.Get()) {
            // With f at 0 and a neighbour at 4 the midpoint is 2: a position at 1.5 keeps f (3 <=
            // 4), while one at 2.5 goes on to the full scan (5 > 4).
            const NeighbourPointPair pair{f->position(), pos};
            bool inside = true;
            for (const Vector3& m : f->boundNeighbourPosArray) {
                if (!pair.candidateInsideOnNeighbour(m)) {
                    inside = false;
                    break;
                }
            }
            if (inside) return f;
        }
    }
    PathwayPoint* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    for (PathwayPoint* p : pathwayPointArray) {
        const float d = (p->position() - pos).sqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    if (prevNear) prevNear->firstNearPoint = best;
    return best;
}

// Open list order: before the first point whose gdist is greater, after
// any equal ones.
void PathwayRoot::insertOpenSorted(PathwayPoint* p) {
    PathwayListNode* at = openNodes.first();
    while (at && at->point->gdist <= p->gdist) at = at->next;
    openNodes.insertBefore(&p->linkedListNode, at);
}

// A better route only lowers gdist, so a point can only move towards the front and checking its
// predecessor is enough.
void PathwayRoot::reorderOpen(PathwayPoint* p) {
    PathwayListNode* prev = p->linkedListNode.prev;
    if (prev && prev->point->gdist > p->gdist) {
        openNodes.remove(&p->linkedListNode);
        insertOpenSorted(p);
    }
}

void PathwayRoot::appendRoute(std::vector<PathwayPoint*>& out, PathwayPoint* from) const {
    for (PathwayPoint* p = from; p; p = p->pathParent) out.push_back(p);
}

void PathwayRoot::endSearch() {
    openNodes.clear();
    closedNodes.clear();
    showNextFindPathNode = false;
}

// A* search that appends the route to resultPathArray, last point first, because it follows the
// parents back. On failure it returns false but still appends a partial route if a point was
// closed.
bool PathwayRoot::findNodePath(std::vector<PathwayPoint*>& resultPathArray, const Vector3& srcPos,
                               const Vector3& destPos, PathwayPoint* srcPathPoint, PathwayPoint* destPathPoint) {
    if (!srcPathPoint || !destPathPoint) return false;
    // The stamp never reaches the largest value: before it would, every
    // point is cleared and numbering starts again at 1.
    if (searchNum == std::numeric_limits<uint32_t>::max() - 1) {
        for (PathwayPoint* p : pathwayPointArray) p->resetSearchNum();
        searchNum = 1;
    } else {
        ++searchNum;
    }
    const uint32_t num = searchNum;

    srcPathPoint->initSearch(num, nullptr);
    srcPathPoint->fdist = Vector3::Distance(srcPathPoint->position(), srcPos);
    srcPathPoint->hdist = Vector3::Distance(srcPathPoint->position(), destPos);
    srcPathPoint->gdist = srcPathPoint->fdist + srcPathPoint->hdist;
    openNodes.pushBack(&srcPathPoint->linkedListNode);

    for (int32_t count = 0; count < maxSearchCount && !openNodes.empty(); ++count) {
        PathwayPoint* x = openNodes.popFirst()->point;
        if (showNextFindPathNode) engine::Log::Info("findNodePath " + x->gameObject()->GetName());
        // Tested on removal from the open list, not on discovery, so a shorter route can still
        // replace the destination's parent while it waits.
        if (x == destPathPoint) {
            appendRoute(resultPathArray, x);
            endSearch();
            return true;
        }
        for (std::size_t i = 0; i < x->adjacency.size(); ++i) {
            PathwayPoint* n = x->adjacency[i].Get();
            if (!n || n == x || n == x->pathParent) continue;
            const float f = x->fdist + x->adjacencyDist[i];
            if (n->isExplored(num)) {
                // hdist does not depend on the route, so this compares route lengths: with hdist
                // 4, a known 10 (total 14) gives way to a new 8 (total 12). A closed point is not
                // reopened; its gain is passed to its children.
                if (n->gdist > f + n->hdist) {
                    n->fdist = f;
                    n->pathParent = x;
                    n->gdist = f + n->hdist;
                    if (n->closed)
                        recurUpdateChildNodes(n);
                    else
                        reorderOpen(n);
                }
            } else {
                n->initSearch(num, x);
                n->fdist = f;
                n->hdist = Vector3::Distance(n->searchPos, destPos);
                n->gdist = f + n->hdist;
                insertOpenSorted(n);
            }
        }
        x->closed = true;
        closedNodes.pushBack(&x->linkedListNode);
    }

    // Given up: the route to the closed point that looks most promising,
    // distance to go weighted four times.
    PathwayPoint* best = nullptr;
    // Reached when the open list runs dry or maxSearchCount is used up. For example, fdist 10 and
    // hdist 5 score 30, while 20 and 2 score 28 and win.
    float bestScore = std::numeric_limits<float>::infinity();
    for (PathwayListNode* node = closedNodes.first(); node; node = node->next) {
        const float score = node->point->fdist + 4 * node->point->hdist;
        if (score < bestScore) {
            bestScore = score;
            best = node->point;
        }
    }
    appendRoute(resultPathArray, best);
    endSearch();
    return false;
}

// Carries a shortened route on to the points whose parent is still this one. Closed points pass it
// further; open ones are only re-sorted.
void PathwayRoot::recurUpdateChildNodes(PathwayPoint* parentPathNode) {
    for (std::size_t i = 0; i < parentPathNode->adjacency.size(); ++i) {
        PathwayPoint* n = parentPathNode->adjacency[i].Get();
        if (!n || n == parentPathNode || !n->isExplored(searchNum) || n->pathParent != parentPathNode) continue;
        n->fdist = parentPathNode->fdist + parentPathNode->adjacencyDist[i];
        n->gdist = n->fdist + n->hdist;
        if (n->closed)
            recurUpdateChildNodes(n);
        else
            reorderOpen(n);
    }
}

// Appends to resultPoint without clearing it, and destPos is the last entry in every case. A false
// result can thus still hold a partial route, or just destPos when no waypoint was found.
bool PathwayRoot::findPath(std::vector<Vector3>& resultPoint, const Vector3& srcPos, const Vector3& destPos,
                           PathwayPoint* srcPathPoint, PathwayPoint* destPathPoint) {
    if (!srcPathPoint) srcPathPoint = findNearestPathwayPoint(srcPos, nullptr);
    if (!destPathPoint) destPathPoint = findNearestPathwayPoint(destPos, nullptr);
    if (!srcPathPoint || !destPathPoint) {
        resultPoint.push_back(destPos);
        return false;
    }
    if (srcPathPoint == destPathPoint) {
        resultPoint.push_back(srcPathPoint->position());
        resultPoint.push_back(destPos);
        return true;
    }
    pathwayPointPath.clear();
    const bool found = findNodePath(pathwayPointPath, srcPos, destPos, srcPathPoint, destPathPoint);
    for (auto it = pathwayPointPath.rbegin(); it != pathwayPointPath.rend(); ++it) resultPoint.push_back((*it)->position());
    resultPoint.push_back(destPos);
    return found;
}

// True means blocked. A sphere of bodyRadius is swept from curPos, raised by the radius so that it
// rests on that height instead of reaching below it.
bool PathwayRoot::rayCastTest(float bodyRadius, float bodyHeight, const Vector3& curPos,
                              const Vector3& targetPos) const {
    (void)bodyHeight;
    const Vector3 delta = targetPos - curPos;
    const float d = delta.magnitude();
    // Too short to give a direction, so it counts as free.
    if (d <= 1e-8f) return false;
    const Vector3 dir = delta / d;
    const Vector3 origin(curPos.x, curPos.y + bodyRadius, curPos.z);
    if (onewayLayerMask == 0) {
        engine::RaycastHit hit;
        return engine::Physics::SphereCast(origin, bodyRadius, dir, hit, d, obstacleLayerMask);
    }
    // All hits are needed here, since a one-way collider that lets the body pass may stand before
    // a real obstacle.
    for (const engine::RaycastHit& hit :
         engine::Physics::SphereCastAll(origin, bodyRadius, dir, d, obstacleLayerMask | onewayLayerMask)) {
        const int32_t bit = 1 << hit.collider->gameObject()->layer();
        if (bit & obstacleLayerMask) return true;
        // One-way colliders block only movement against their forward axis: direction (1,0,0) with
        // forward (-1,0,0) gives -1 and blocks, while a sideways 0 passes.
        if ((bit & onewayLayerMask) && Vector3::Dot(dir, hit.collider->transform()->forward()) < 0) return true;
    }
    return false;
}

// Returns the farthest index reachable in a straight line, trying from the end down. With 5 points
// and minStep 1 it tests 4, 3 and 2, then falls back to 1, which is cast only if testMinStep is
// set; -1 then means it was blocked or out of range.
int PathwayRoot::smoothPath(float bodyRadius, float bodyHeight, const Vector3& srcPos,
                            const std::vector<Vector3>& resultPoint, int minStep, bool testMinStep) {
    const Vector3 source(srcPos.x, srcPos.y + RAYCAST_INC_Y, srcPos.z);
    const int lastIndex = static_cast<int>(resultPoint.size()) - 1;
    auto raised = [&](int index) {
        Vector3 p = resultPoint[static_cast<std::size_t>(index)];
        if (index == lastIndex) p.y += RAYCAST_INC_Y;
        return p;
    };
    for (int index = lastIndex; index > minStep; --index) {
        const Vector3& p = resultPoint[static_cast<std::size_t>(index)];
        const float dx = p.x - source.x, dz = p.z - source.z;
        // Within 0.01 horizontally the source already stands at this point, so the scan stops and
        // minStep decides.
        if (dx * dx + dz * dz <= 1e-4f) break;
        if (!rayCastTest(bodyRadius, bodyHeight, source, raised(index))) return index;
    }
    if (!testMinStep) return minStep;
    if (minStep < 0 || minStep > lastIndex) return -1;
    return rayCastTest(bodyRadius, bodyHeight, source, raised(minStep)) ? -1 : minStep;
}

// Only logs; the links stay as they are, and a one-way link remains usable by the search. The
// children are looked up afresh, so the check does not depend on OnCreated.
void PathwayRoot::FindOddAdjacency() {
    for (PathwayPoint* p : gameObject()->GetComponentsInChildren<PathwayPoint>()) {
        const std::string& name = p->gameObject()->GetName();
        for (const engine::Ref<PathwayPoint>& link : p->adjacency) {
            PathwayPoint* n = link.Get();
            if (!n) {
                engine::Log::Info("PathPoint " + name + " has adjacency null");
            } else if (n == p) {
                engine::Log::Info("PathPoint " + name + " has adjacency to itself");
            } else {
                bool back = false;
                for (const engine::Ref<PathwayPoint>& r : n->adjacency) back = back || r.Get() == p;
                if (!back) engine::Log::Info("PathPoint " + name + " has one-way adjacency to " + n->gameObject()->GetName());
            }
        }
    }
}
