/*
 * Prepares a waypoint for searching: its position and link lengths are measured once at creation,
 * and each search then stamps the points it reaches.
 */
#include "combat/pathway/PathwayPoint.h"

#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(PathwayPoint)

void PathwayPoint::Reflect(engine::TypeBuilder<PathwayPoint>& type) {
    type.Base<engine::Component>()
        .Field("adjacency", &PathwayPoint::adjacency)
        .Field("walkablePoints", &PathwayPoint::walkablePoints);
}

engine::Vector3 PathwayPoint::position() const { return transform()->position(); }

void PathwayPoint::OnCreated() {
    const engine::Vector3 here = position();
    searchPos = here;  // waypoints stay where they were placed: link lengths are measured once too
    adjacencyDist.assign(adjacency.size(), 0.0f);
    // A null link keeps length 0 so that the indexes still match adjacency. The neighbour's live
    // position is read because its searchPos may not be set yet.
    for (std::size_t i = 0; i < adjacency.size(); ++i) {
        if (PathwayPoint* n = adjacency[i].Get()) adjacencyDist[i] = engine::Vector3::Distance(here, n->position());
    }
    linkedListNode = PathwayListNode{};
    linkedListNode.point = this;
}

void PathwayPoint::OnDestroyed() {
    pathParent = nullptr;
    // A destroyed point must not leave its node in a search list.
    if (linkedListNode.list) linkedListNode.list->remove(&linkedListNode);
}

void PathwayPoint::initSearch(uint32_t num, PathwayPoint* parent) {
    closed = false;
    searchNum = num;
    pathParent = parent;
    fdist = hdist = gdist = 0;
}
