#pragma once
// AfterImageTrail — after-images of one renderer of a unit's model, the
// shared core of TrailMesh and Zestrun::TrailMesh (the arena copy also
// writes its colour override into each new after-image). While
// isTakingSample is set it copies, at most every sampleIntervalTime
// seconds and only while the source renderer is active, enabled and
// visible to a camera, the source's current look into a AfterImage:
// a skinned renderer baked in its pose (scale 1), a mesh renderer's mesh
// copied (at the source's world scale), else no mesh (scale 1). The
// after-image takes the source's world pose, stands at the scene root and
// draws the source's textures with the template's material, one private
// copy per source material (surplus copies destroyed; a template without a
// material leaves new slots empty, and empty slots take no texture).
//
// At most sampleSize (at least 1) after-images are live; each frame,
// sampling or not, those whose age reached the trail's fadeOutTime are
// retired to a spare list of at most sampleSize (inactive, hidden from the
// scene listing), the rest destroyed. Spares are reused before new ones are
// made. All of them go with the trail. Units name the source renderer and
// switch sampling around skill events.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/Renderer.h"
#include "fx/arena/AfterImage.h"

class AfterImageTrail : public engine::Component {
    BD_REFLECT_OBJECT(AfterImageTrail)
public:
    engine::Ref<AfterImage> trailSampleTemplate;  // template of an after-image
    engine::Ref<engine::Renderer> sourceRenderer;      // the renderer copied
    int32_t sampleSize = 7;                            // most live after-images, most spares
    float sampleIntervalTime = 0.08f;                  // least seconds between samples
    float fadeOutTime = 0.5f;                          // lifetime of an after-image
    bool isTakingSample = false;                       // sampling now

    // Retires every live after-image into the spares at once.
    void clearSamples();
    // Destroys every spare after-image.
    void clearCache();

    size_t liveCount() const { return sampleQueue.size(); }
    size_t spareCount() const { return sampleQueueCache.size(); }
    const std::deque<engine::Ref<AfterImage>>& liveSamples() const { return sampleQueue; }
    int32_t samplesTaken() const { return m_Taken; }   // after-images shown since creation
    int32_t samplesMade() const { return m_Made; }     // after-image objects made since creation

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    // Writes what a trail's own kind adds into the after-image being taken.
    virtual void applySampleCustomization(AfterImage& sample) { (void)sample; }

private:
    bool CanSample() const;
    void takeSample();
    void trimSamples();
    void Retire(AfterImage* sample);

    std::deque<engine::Ref<AfterImage>> sampleQueue;        // live, oldest first
    std::vector<engine::Ref<AfterImage>> sampleQueueCache;  // spares
    float previousSampleTime = 0;                                // game time of the last sample
    int32_t m_Taken = 0;
    int32_t m_Made = 0;
};
