#pragma once
// RibbonTrail — the ribbon trail of a weapon swing, shared by the
// campaign's Trail3D and the arena's Zestrun::Trail3D (the same rules). While isTakingSample is set
// it records, each frame whose delta time is not 0, the world positions of
// two points fixed to its object (outward and inward, e.g. the blade's tip
// and base) and keeps the latest sampleSize pairs (at least 2). Every
// frame, sampling or not, pairs older than fadeOutTime are trimmed.
//
// Before each camera draws the object (its MeshFilter and MeshRenderer), the
// ribbon mesh is rebuilt through the pairs, oldest first, in the object's
// frame at that moment: 2N vertices, texture coordinates (f, 1) and (f, 0)
// by age f = (now - sampled) / fadeOutTime, colours blended start to end by
// f clamped to 0..1, and the triangles (n, n+1, n+2), (n+2, n+1, n+3) of each
// segment. Fewer than two pairs leave the mesh empty with zero bounds at
// the origin. fadeOutTime is raised to 0.01 at each build. Weapons tint the
// four colours by rarity when equipped and switch sampling with the swing.
//
// Sample records are recycled: a full queue reuses its oldest, trimmed ones
// go to a spare list of at most sampleSize.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/IRenderObjectHandler.h"

// One recorded pair of the ribbon.
struct TrailSample {
    engine::Vector3 outwardPoint;  // world position of the outward point when sampled
    engine::Vector3 inwardPoint;   // world position of the inward point when sampled
    float pointTime = 0;           // game time when sampled
};

class RibbonTrail : public engine::Component, public engine::IRenderObjectHandler {
    BD_REFLECT_OBJECT(RibbonTrail)
public:
    engine::Vector3 outwardLocalPos;                         // outward point, local
    engine::Color outwardStartColor = engine::Color::white;  // outer edge of a new sample
    engine::Color outwardEndColor = engine::Color::white;    // outer edge at fadeOutTime
    engine::Vector3 inwardLocalPos;                          // inward point, local
    engine::Color inwardStartColor = engine::Color::white;   // inner edge of a new sample
    engine::Color inwardEndColor = engine::Color::white;     // inner edge at fadeOutTime
    float fadeOutTime = 0.3f;                                // lifetime of a sample
    int32_t sampleSize = 16;                                 // most samples kept (at least 2)
    bool isTakingSample = false;                             // sample each frame

    // Clears the ribbon and moves every live sample to the spares.
    void clearSamples();

    size_t liveSamples() const { return sampleQueue.size(); }
    size_t spareSamples() const { return sampleQueueCache.size(); }
    int32_t samplesTaken() const { return m_Taken; }     // samples recorded since creation
    int32_t ribbonsBuilt() const { return m_Builds; }    // meshes built since creation
    void OnBeforeDraw(engine::Camera& camera) override { (void)camera; buildMesh(); }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void takeSample();
    void trimSamples();
    void buildMesh();

    std::deque<std::unique_ptr<TrailSample>> sampleQueue;        // live, oldest first
    std::vector<std::unique_ptr<TrailSample>> sampleQueueCache;  // spare records
    int32_t m_Taken = 0;
    int32_t m_Builds = 0;
};
