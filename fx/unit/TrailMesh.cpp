#include "fx/unit/TrailMesh.h"

#include <algorithm>

#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(TrailMesh)

void TrailMesh::Reflect(engine::TypeBuilder<TrailMesh>& type) {
    type.Base<engine::Component>()
        .Field("sourceRenderer", &TrailMesh::sourceRenderer)
        .Field("sampleSize", &TrailMesh::sampleSize)
        .Field("sampleIntervalTime", &TrailMesh::sampleIntervalTime)
        .Field("isTakingSample", &TrailMesh::isTakingSample);
}

void TrailMesh::OnFrame() {
    if (!isTakingSample) {
        // Samples fade out one interval after another once sampling stops.
        m_SinceSample += engine::Time::deltaTime();
        while (m_SampleCount > 0 && m_SinceSample >= sampleIntervalTime && sampleIntervalTime > 0) {
            m_SinceSample -= sampleIntervalTime;
            --m_SampleCount;
        }
        return;
    }
    m_SinceSample += engine::Time::deltaTime();
    if (m_SinceSample >= sampleIntervalTime) {
        m_SinceSample = 0;
        m_SampleCount = std::min(m_SampleCount + 1, std::max(sampleSize, 0));
    }
}
