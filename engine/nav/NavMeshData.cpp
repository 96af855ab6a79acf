/*
 * Builds a navmesh from a triangle soup with Recast and answers nearest-point, path and ray
 * queries on it with Detour. Build() turns the triangles into voxels, filters and erodes them for
 * one agent, traces the remaining regions into polygons, and packs these into a single Detour
 * tile. Path() and Ray() first call Nearest() to snap their ends to a polygon, then search from
 * there. The queries share the mesh and one query object, and the area bits set during the build
 * are what SetFilter() later matches.
 */
#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxPathPolys = 512;   // polygons a path may cross (the arena needs well under 100)
constexpr int kMaxCorners = 256;     // corners of a straight path
// Running out of nodes does not fail a search: Detour returns the best path so far, which Path()
// then reports as Partial.
constexpr int kQueryNodes = 4096;    // A* node pool of each mesh's query
constexpr unsigned short kWalkableFlags = 1;  // poly flags of area 0: bit 0

// Frees what Recast allocated, whatever way the build leaves.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // A build that stops early leaves the later pointers null, which Recast's free functions
    // accept.
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

void ToFloats(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromFloats(const float* f) { return {f[0], f[1], f[2]}; }

// Nearest polygon to a point within a box; of equally near polygons the
// lower id, which Detour's own search does not promise.
class NearestLowestRef : public dtPolyQuery {
public:
    // The centre is kept as a pointer, so the caller's array must outlive this object.
    NearestLowestRef(const dtNavMeshQuery& query, const float* center) : m_Query(query), m_Center(center) {}
    // Detour may call this several times in one search, a batch of polygons each time, so the best
    // candidate is kept in members and carried from call to call.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(m_Query.closestPointOnPoly(refs[i], m_Center, closest, &over))) continue;
            float d[3] = {m_Center[0] - closest[0], m_Center[1] - closest[1], m_Center[2] - closest[2]};
            // Directly above or below a polygon only the height counts.
            const float dist = over ? std::fabs(d[1]) : d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            // Both cases end up as squared distances and can be compared: 3 straight above a
            // polygon gives 9, and so does an offset of (2, 1, 2) from another. The tie then goes
            // to the lower reference.
            const float key = over ? dist * dist : dist;
            if (!ref || key < best || (key == best && refs[i] < ref)) {
                best = key;
                ref = refs[i];
                std::copy(closest, closest + 3, point);
            }
        }
    }
    dtPolyRef ref = 0;     // the chosen polygon, 0 when none
    float best = FLT_MAX;  // its squared distance
    float point[3] = {};   // the nearest point on it

private:
    const dtNavMeshQuery& m_Query;
    const float* m_Center;
};

void SetFilter(dtQueryFilter& filter, int32_t areaMask) {
    // Detour's polygon flags are 16 bits wide, so only the low 16 area bits count. A mask of -1
    // becomes 0xffff and matches the ground; a mask of 2 lacks bit 0 and matches none of the built
    // polygons.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

}  // namespace

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first. Freeing the mesh also frees the tile data
    // it took over in Build().
    dtFreeNavMeshQuery(m_Query);
    dtFreeNavMesh(m_Mesh);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const std::vector<float>& vertices, const std::vector<int>& triangles,
                                                const NavAgentSettings& agent, int32_t agentTypeID,
                                                const NavBuildSettings& build, std::string& error) {
    error.clear();
    const int nv = static_cast<int>(vertices.size() / 3);
    const int nt = static_cast<int>(triangles.size() / 3);
    // This has to come before rcCalcBounds, which reads the first vertex without checking that
    // there is one.
    if (nv == 0 || nt == 0) {
        error = "no walkable ground: no solid shape on its layers";
        return nullptr;
    }
    // Recast's own logging and timers are off; a failure is reported through `error` alone.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = build.cellSize;
    cfg.ch = build.cellHeight;
    cfg.walkableSlopeAngle = agent.maxSlope;
    // Agent sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. With cells 0.25 high, a step of 0.4 counts as 1 cell, or 0.25; with cells 0.3 wide, a
    // radius of 0.5 counts as 2 cells, or 0.6.
    cfg.walkableHeight = static_cast<int>(std::ceil(agent.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(agent.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agent.radius / cfg.cs));
    // The edge limit is 12 world units expressed in cells, 24 for a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are counted in cells, so their real area follows the cell size: 64 cells of
    // 0.25 by 0.25 cover 4 square units. Isolated regions below the first limit are dropped, and
    // those below the second are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices Detour allows in a polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcCalcBounds(vertices.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the height field could not be made";
        return nullptr;
    }
    // Zero means not walkable. The next call marks only triangles within the slope limit, yet the
    // steep ones are rasterised too, so that they still block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), nv, triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), nv, triangles.data(), areas.data(), nt, *p.solid,
                              cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return nullptr;
    }
    // These filters change which spans count as walkable, so they must run before the compact
    // field is built from the walkable spans. Low obstacles come first: they may become walkable,
    // and the ledge and headroom tests then still apply to them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    // The chain runs in order and stops at the first failure. Erosion has to come before the
    // distance field and the regions, or the polygons would reach closer to walls than the agent's
    // radius.
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) || !rcBuildDistanceField(&ctx, *p.chf) ||
        !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return nullptr;
    }
    p.cset = rcAllocContourSet();
    if (!p.cset || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset)) {
        error = "the region contours could not be built";
        return nullptr;
    }
    p.pmesh = rcAllocPolyMesh();
    if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) {
        error = "the polygon mesh could not be built";
        return nullptr;
    }
    // Ground that is too steep, too low or too narrow throughout can leave no polygons without any
    // step failing, so this case gets its own message.
    if (p.pmesh->npolys == 0) {
        error = "no walkable ground";
        return nullptr;
    }
    p.dmesh = rcAllocPolyMeshDetail();
    if (!p.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh)) {
        error = "the detail mesh could not be built";
        return nullptr;
    }
    // Every walkable polygon is area 0; its flags carry the area's bit so an
    // area mask becomes Detour's include flags.
    for (int i = 0; i < p.pmesh->npolys; ++i) {
        // The area number is used as a shift count in `1 << area` by Nearest() and Ray(); Recast's
        // walkable value of 63 would exceed the width of an int.
        if (p.pmesh->areas[i] == RC_WALKABLE_AREA) p.pmesh->areas[i] = 0;
        p.pmesh->flags[i] = kWalkableFlags;
    }

    // The parameters only point into the Recast meshes, which must stay alive until
    // dtCreateNavMeshData has copied them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // Detour takes the agent's sizes in world units, not in the cell counts used above.
    params.walkableHeight = agent.height;
    params.walkableRadius = agent.radius;
    params.walkableClimb = agent.stepHeight;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the Detour mesh data could not be made";
        return nullptr;
    }
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->m_Agent = agent;
    out->m_AgentTypeID = agentTypeID;
    out->m_PolygonCount = p.pmesh->npolys;
    rcVcopy(out->m_BoundsMin, p.pmesh->bmin);
    rcVcopy(out->m_BoundsMax, p.pmesh->bmax);
    out->m_Mesh = dtAllocNavMesh();
    if (!out->m_Mesh || dtStatusFailed(out->m_Mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // The mesh takes ownership of the block only when init succeeds, so until then it is
        // released by hand. In the query failure below, the mesh already owns it and the
        // destructor frees both.
        dtFree(data);
        error = "the Detour mesh could not be initialised";
        return nullptr;
    }
    out->m_Query = dtAllocNavMeshQuery();
    if (!out->m_Query || dtStatusFailed(out->m_Query->init(out->m_Mesh, kQueryNodes))) {
        error = "the Detour query could not be initialised";
        return nullptr;
    }
    return out;
}

// On false, `hit` and `polyRef` are left untouched.
bool NavMeshData::Nearest(const Vector3& position, const Vector3& extents, int32_t areaMask, NavMeshHit& hit,
                          uint64_t& polyRef) const {
    dtQueryFilter filter;
    SetFilter(filter, areaMask);
    float center[3];
    ToFloats(position, center);
    // The search box cut to the mesh's box (a little grown, as Detour's own
    // tile bounds are): Detour walks tile cells over the whole box, so a
    // radius of 1e5 cost 500 ms and one of 1e30 overflowed its cell numbers.
    constexpr float kMargin = 1.0f;
    float boxCenter[3], boxHalf[3];
    const float ext[3] = {extents.x, extents.y, extents.z};
    for (int i = 0; i < 3; ++i) {
        // For a centre of 0, an extent of 1e30 and mesh bounds from -10 to 30, the range becomes
        // -11 to 31: centre 10, half size 21. Infinite extents are cut in the same way.
        const float lo = std::max(center[i] - ext[i], m_BoundsMin[i] - kMargin);
        const float hi = std::min(center[i] + ext[i], m_BoundsMax[i] + kMargin);
        if (!(lo <= hi)) return false;  // the box misses the mesh
        boxCenter[i] = lo + (hi - lo) * 0.5f;
        boxHalf[i] = (hi - lo) * 0.5f;
    }
    // Distances are measured from the original point, not from the centre of the cut box, which
    // may have moved.
    NearestLowestRef nearest(*m_Query, center);
    if (dtStatusFailed(m_Query->queryPolygons(boxCenter, boxHalf, &filter, &nearest)) || !nearest.ref) return false;
    polyRef = nearest.ref;
    hit.position = FromFloats(nearest.point);
    hit.distance = Vector3::Distance(position, hit.position);
    hit.normal = Vector3::zero;
    unsigned char area = 0;
    m_Mesh->getPolyArea(nearest.ref, &area);
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMeshData::Path(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    const Vector3 extents(NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, NavMesh::kSnapHorizontal);
    NavMeshHit a, b;
    uint64_t startRef = 0, endRef = 0;
    if (!Nearest(from, extents, areaMask, a, startRef) || !Nearest(to, extents, areaMask, b, endRef)) return false;
    dtQueryFilter filter;
    SetFilter(filter, areaMask);
    float start[3], end[3];
    ToFloats(a.position, start);
    ToFloats(b.position, end);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    // An unreachable goal is not a failure for Detour: it returns the polygons leading to the one
    // nearest the goal. The search writes to the query's node pool even though this method is
    // const, so two threads must not search one mesh at once.
    if (dtStatusFailed(m_Query->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), start, end,
                                         &filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // The last polygon tells whether the goal was reached, and this also catches a list cut short
    // at kMaxPathPolys.
    const bool complete = polys[count - 1] == static_cast<dtPolyRef>(endRef);
    float goal[3] = {end[0], end[1], end[2]};
    // A cut-off goal: walk to the point of the last reachable polygon nearest it.
    if (!complete) m_Query->closestPointOnPoly(polys[count - 1], end, goal, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points, from the snapped start to `goal`.
    if (dtStatusFailed(m_Query->findStraightPath(start, goal, polys, count, corners, nullptr, nullptr, &cornerCount,
                                                 kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromFloats(corners + 3 * i));
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

bool NavMeshData::Ray(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    const Vector3 extents(NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, NavMesh::kSnapHorizontal);
    NavMeshHit start;
    uint64_t startRef = 0;
    if (!Nearest(from, extents, areaMask, start, startRef)) return false;
    dtQueryFilter filter;
    SetFilter(filter, areaMask);
    float s[3], e[3], normal[3] = {};
    ToFloats(start.position, s);
    // Only the start is snapped. The end may lie off the mesh, as the ray is stopped by the first
    // edge in its way.
    ToFloats(to, e);
    float t = 0;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(m_Query->raycast(static_cast<dtPolyRef>(startRef), s, e, &filter, &t, normal, polys, &count,
                                        kMaxPathPolys)))
        return false;
    const bool blocked = t <= 1.0f;  // Detour gives FLT_MAX when the ray reaches its end
    // Without the cap, an unblocked ray's FLT_MAX would throw the point far past its end. Blocked
    // at t = 0.4 between x = 0 and x = 10, it stops at x = 4.
    const float u = blocked ? t : 1.0f;
    hit.position = Vector3(s[0] + (e[0] - s[0]) * u, s[1] + (e[1] - s[1]) * u, s[2] + (e[2] - s[2]) * u);
    // The ray moves on the walking plane; the point's height is the mesh's.
    if (count > 0) {
        float h = 0;
        float p[3];
        ToFloats(hit.position, p);
        // If no height is found, the one interpolated between the snapped start and `to` stays.
        if (dtStatusSucceed(m_Query->getPolyHeight(polys[count - 1], p, &h))) hit.position.y = h;
    }
    hit.normal = FromFloats(normal);
    // Measured from the snapped start, so the height of `from` above the mesh does not count.
    hit.distance = Vector3::Distance(start.position, hit.position);
    unsigned char area = 0;
    // With no polygon listed, the area is taken from the polygon the ray started on.
    m_Mesh->getPolyArea(count > 0 ? polys[count - 1] : static_cast<dtPolyRef>(startRef), &area);
    hit.mask = 1 << area;
    hit.hit = blocked;
    return blocked;
}

}  // namespace engine
