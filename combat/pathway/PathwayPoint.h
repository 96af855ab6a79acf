#pragma once
// PathwayPoint — one hand-placed point of a scene's waypoint graph, on a
// child object of the PathwayRoot that searches it.
//
// The authored links are one-way: a point lists the points reachable from
// it. The search state (stamp, closed flag, parent, the three distances)
// lives on the point itself; it is current only while `searchNum` equals
// the root's current search number, so no search has to reset the graph
// first.

#include <cstdint>
#include <vector>

#include "combat/pathway/PathwayNodeList.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class PathwayPoint : public engine::Component {
    BD_REFLECT_OBJECT(PathwayPoint)
public:
    std::vector<engine::Ref<PathwayPoint>> adjacency;       // authored links to the points reachable from here
    std::vector<engine::Ref<PathwayPoint>> walkablePoints;  // authored; nothing reads it
    std::vector<float> adjacencyDist;                       // distance to each link, same index (at creation)
    std::vector<engine::Vector3> boundNeighbourPosArray;    // midpoint to each bound neighbour
    std::vector<engine::Ref<PathwayPoint>> boundNeighbourArray;  // points bounding this one's nearest region
    PathwayListNode linkedListNode;                         // this point's node in the open or closed list
    uint32_t searchNum = 0;                                 // number of the last search that reached it
    bool closed = false;                                    // expanded in that search
    PathwayPoint* pathParent = nullptr;                     // predecessor on the best known route (that search)
    float fdist = 0;                                        // route length from the start position
    float hdist = 0;                                        // straight distance to the destination
    float gdist = 0;                                        // fdist + hdist, the open list's sort key
    engine::Vector3 searchPos;                              // position at creation, read by the search

    void OnCreated() override;
    void OnDestroyed() override;

    bool isExplored(uint32_t num) const { return searchNum == num; }
    // Stamps the point for search `num`: open, the given parent, distances 0.
    void initSearch(uint32_t num, PathwayPoint* parent);
    void resetSearchNum() { searchNum = 0; }
    engine::Vector3 position() const;
};
