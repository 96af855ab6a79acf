/*
 * Records where two points fixed to the object have been and draws a strip between them. OnFrame
 * changes only the sample queue, while buildMesh turns that queue into geometry, once from
 * OnCreated and again from each OnBeforeDraw. Samples stay in world space until a build, so the
 * ribbon hangs in place while its object moves on. Trimming and triangle order both rely on the
 * queue running from oldest to newest.
 */
#include "fx/arena/RibbonTrail.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

BD_REGISTER_TYPE(RibbonTrail)

void RibbonTrail::Reflect(engine::TypeBuilder<RibbonTrail>& type) {
    type.Base<engine::Component>()
        .Field("outwardLocalPos", &RibbonTrail::outwardLocalPos)
        .Field("outwardStartColor", &RibbonTrail::outwardStartColor)
        .Field("outwardEndColor", &RibbonTrail::outwardEndColor)
        .Field("inwardLocalPos", &RibbonTrail::inwardLocalPos)
        .Field("inwardStartColor", &RibbonTrail::inwardStartColor)
        .Field("inwardEndColor", &RibbonTrail::inwardEndColor)
        .Field("fadeOutTime", &RibbonTrail::fadeOutTime)
        .Field("sampleSize", &RibbonTrail::sampleSize)
        .Field("isTakingSample", &RibbonTrail::isTakingSample);
}

void RibbonTrail::OnCreated() {
    // A negative size would become huge in the size_t casts, and zero would make takeSample read
    // the front of an empty queue. The clamp runs only here, so later writes to sampleSize must
    // keep it at 2 or more.
    sampleSize = std::max(sampleSize, 2);
    sampleQueueCache.reserve(size_t(sampleSize));
    buildMesh();
}

void RibbonTrail::OnFrame() {
    // While time stands still, new pairs would share one pointTime and push useful older ones out
    // of a full queue.
    if (isTakingSample && engine::Time::deltaTime() != 0) takeSample();
    trimSamples();
}

void RibbonTrail::takeSample() {
    std::unique_ptr<TrailSample> s;
    // With sampleSize 16, the 17th live sample reuses the first one's record. All three fields are
    // overwritten below, so nothing stale survives reuse.
    if (sampleQueue.size() >= size_t(sampleSize)) {
        s = std::move(sampleQueue.front());
        sampleQueue.pop_front();
    } else if (!sampleQueueCache.empty()) {
        s = std::move(sampleQueueCache.back());
        sampleQueueCache.pop_back();
    } else {
        s = std::make_unique<TrailSample>();
    }
    const engine::Transform* t = transform();
    s->outwardPoint = t->TransformPoint(outwardLocalPos);
    s->inwardPoint = t->TransformPoint(inwardLocalPos);
    s->pointTime = engine::Time::time();
    sampleQueue.push_back(std::move(s));
    ++m_Taken;
}

void RibbonTrail::trimSamples() {
    const float now = engine::Time::time();
    // Samples are queued in time order, so the loop can stop at the first young one. At time 2.0
    // with fadeOutTime 0.3, a sample from 1.6 goes and one from 1.8 stays.
    while (!sampleQueue.empty() && now - fadeOutTime > sampleQueue.front()->pointTime) {
        // When the spares are full the record is not moved, and pop_front frees it.
        if (sampleQueueCache.size() < size_t(sampleSize)) sampleQueueCache.push_back(std::move(sampleQueue.front()));
        sampleQueue.pop_front();
    }
}

void RibbonTrail::clearSamples() {
    // Emptying the mesh here removes the ribbon at once instead of at the next build.
    if (auto* filter = gameObject()->GetComponent<engine::MeshFilter>())
        if (engine::Mesh* mesh = filter->sharedMesh()) mesh->Clear();
    while (!sampleQueue.empty()) {
        sampleQueueCache.push_back(std::move(sampleQueue.front()));
        sampleQueue.pop_front();
    }
}

void RibbonTrail::buildMesh() {
    auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter) return;
    engine::Mesh* mesh = filter->sharedMesh();
    if (!mesh) {
        mesh = engine::Mesh::Create();
        filter->SetSharedMesh(mesh);
    } else {
        mesh->Clear();
    }
    ++m_Builds;
    const float now = engine::Time::time();
    // Keeps the age division below from dividing by zero.
    fadeOutTime = std::max(fadeOutTime, 0.01f);
    const size_t n = sampleQueue.size();
    // Also protects the triangle count: n - 1 is unsigned and would wrap around for an empty
    // queue.
    if (n < 2) {
        mesh->SetBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3::zero));
        return;
    }
    // Filled in the mesh's own lists (emptied above, their storage kept), so
    // a steady ribbon allocates nothing.
    const engine::Transform* t = transform();
    std::vector<engine::Vector3>& vertices = mesh->m_Vertices;
    std::vector<engine::Vector2>& uv = mesh->m_UV;
    std::vector<engine::Color>& colors = mesh->m_Colors;
    std::vector<int32_t>& triangles = mesh->m_Triangles;
    vertices.resize(2 * n);
    uv.resize(2 * n);
    colors.resize(2 * n);
    // Even vertices are outward and odd ones inward, an order the triangle indexes depend on. At
    // time 2.0 with fadeOutTime 0.3, a sample from 1.85 has f = 0.5, halfway between its colours.
    for (size_t k = 0; k < n; ++k) {
        const TrailSample& s = *sampleQueue[k];
        const float f = (now - s.pointTime) / fadeOutTime;
        const float c = std::clamp(f, 0.0f, 1.0f);
        vertices[2 * k] = t->InverseTransformPoint(s.outwardPoint);
        vertices[2 * k + 1] = t->InverseTransformPoint(s.inwardPoint);
        uv[2 * k] = engine::Vector2(f, 1);
        uv[2 * k + 1] = engine::Vector2(f, 0);
        colors[2 * k] = engine::Color::LerpUnclamped(outwardStartColor, outwardEndColor, c);
        colors[2 * k + 1] = engine::Color::LerpUnclamped(inwardStartColor, inwardEndColor, c);
    }
    triangles.resize(6 * (n - 1));
    // Neighbouring segments share two vertices. For n = 3, j = 0 gives (0,1,2), (2,1,3) and j = 1
    // gives (2,3,4), (4,3,5), which fills the 12 indexes.
    for (size_t j = 0; j + 1 < n; ++j) {
        const int32_t v = int32_t(2 * j);
        int32_t* tri = &triangles[6 * j];
        tri[0] = v, tri[1] = v + 1, tri[2] = v + 2;
        tri[3] = v + 2, tri[4] = v + 1, tri[5] = v + 3;
    }
    mesh->RecalculateBounds();
}
