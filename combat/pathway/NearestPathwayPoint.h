#pragma once
// NearestPathwayPoint — a caller's memory of the waypoint it was last
// nearest to, so PathwayRoot::findNearestPathwayPoint skips the full scan
// while the caller stays inside that point's region.

#include "engine/core/object/Ref.h"

class PathwayPoint;

struct NearestPathwayPoint {
    engine::Ref<PathwayPoint> firstNearPoint;  // last nearest point found for this caller
};
