/*
 * Each frame may take one after-image of the source, then retires those that have aged out. An
 * after-image moves from the live queue to the spares and back, so objects, meshes and material
 * copies are reused instead of rebuilt. The live queue stays ordered by sampling time, which lets
 * trimming look only at its front. A derived trail adds its own look through
 * applySampleCustomization before a reused after-image is shown.
 */
#include "fx/arena/AfterImageTrail.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

BD_REGISTER_TYPE(AfterImageTrail)

void AfterImageTrail::Reflect(engine::TypeBuilder<AfterImageTrail>& type) {
    type.Base<engine::Component>()
        .Field("trailSampleTemplate", &AfterImageTrail::trailSampleTemplate)
        .Field("sourceRenderer", &AfterImageTrail::sourceRenderer)
        .Field("sampleSize", &AfterImageTrail::sampleSize)
        .Field("sampleIntervalTime", &AfterImageTrail::sampleIntervalTime)
        .Field("fadeOutTime", &AfterImageTrail::fadeOutTime)
        .Field("isTakingSample", &AfterImageTrail::isTakingSample);
}

void AfterImageTrail::OnCreated() {
    sampleSize = std::max(sampleSize, 1);
    sampleQueueCache.reserve(size_t(sampleSize));
}

bool AfterImageTrail::CanSample() const {
    // The limit is raised to 1 at each use as well, since sampleSize may change after creation. By
    // default, samples at 0, 0.08 and so on to 0.48 make 7 live, and the first expires at about
    // 0.5, before the next is due at 0.56.
    if (!isTakingSample || sampleQueue.size() >= size_t(std::max(sampleSize, 1))) return false;
    // While game time stands still, after-images do not age either, so none are added.
    if (engine::Time::deltaTime() == 0) return false;
    if (engine::Time::time() - previousSampleTime < sampleIntervalTime) return false;
    const engine::Renderer* source = sourceRenderer.Get();
    return source && source->gameObject()->activeInHierarchy() && source->enabled() && source->isVisible();
}

void AfterImageTrail::OnFrame() {
    // Sampling comes before trimming, so with a full queue a slot freed this frame is usable only
    // from the next.
    if (CanSample()) takeSample();
    trimSamples();
}

void AfterImageTrail::takeSample() {
    // Not checked for null: CanSample has just confirmed the source, so call this only after it.
    engine::Renderer* source = sourceRenderer.Get();
    engine::Transform* from = source->transform();
    AfterImage* sample = nullptr;
    bool reused = false;
    while (!sample && !sampleQueueCache.empty()) {  // a spare destroyed from outside is skipped
        sample = sampleQueueCache.back().Get();
        sampleQueueCache.pop_back();
        reused = sample != nullptr;
    }
    if (!sample) {
        AfterImage* tmpl = trailSampleTemplate.Get();
        // Leaves previousSampleTime untouched, so the next frame tries again.
        if (!tmpl) return;
        sample = engine::Instantiate(tmpl, from->position(), from->rotation());
        if (!sample) return;
        sample->gameObject()->SetActive(true);  // templates are kept inactive
        ++m_Made;
    }
    sample->fadeOutTime = fadeOutTime;
    engine::Transform* to = sample->transform();
    to->SetPosition(from->position());
    to->SetRotation(from->rotation());

    // Mesh and scale.
    engine::MeshFilter* filter = sample->meshFilter.Get();
    // Stays null for other kinds of renderer, which then clears whatever mesh a reused after-image
    // showed before.
    engine::Mesh* mesh = nullptr;
    engine::Vector3 scale = engine::Vector3::one;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(source)) {
        mesh = sample->OwnMesh();
        skinned->BakeMesh(mesh);
    } else if (auto* sourceFilter = dynamic_cast<engine::MeshRenderer*>(source)
                                        ? source->gameObject()->GetComponent<engine::MeshFilter>()
                                        : nullptr) {
        mesh = sample->OwnMesh();
        // A source without a mesh empties the copy, so the previous sample's shape does not
        // reappear.
        if (const engine::Mesh* shared = sourceFilter->sharedMesh()) mesh->CopyDataFrom(*shared);
        else mesh->Clear();
        scale = from->lossyScale();
    }
    if (filter) filter->SetSharedMesh(mesh);
    // A local scale equals the source's world scale only because the after-image has no parent.
    to->SetLocalScale(scale);

    // Materials: the template's material per source slot, with the source's textures.
    if (engine::MeshRenderer* target = sample->targetRenderer.Get()) {
        std::vector<engine::Material*> own = target->materials();
        const std::vector<engine::Material*> shared = source->sharedMaterials();
        const size_t s = shared.size();
        // Slots are matched to the source's count. With 3 own copies and 1 source material, slots
        // 1 and 2 are destroyed and slot 0 is kept; with 1 and 3, slots 1 and 2 get fresh clones.
        if (own.size() > s) {
            for (size_t k = s; k < own.size(); ++k)
                if (own[k]) engine::Object::Destroy(own[k]);
            own.resize(s);
        } else if (own.size() < s) {
            const size_t a = own.size();
            own.resize(s, nullptr);
            engine::Material* materialTemplate =
                trailSampleTemplate ? trailSampleTemplate->MaterialTemplate() : nullptr;
            for (size_t k = s; k-- > a;) own[k] = materialTemplate ? materialTemplate->Clone() : nullptr;
        }
        // Covers kept slots too, since they still carry the last sample's textures; an empty
        // source slot clears the texture.
        for (size_t k = 0; k < s; ++k)
            if (own[k]) own[k]->SetMainTexture(shared[k] ? shared[k]->mainTexture() : nullptr);
        target->SetMaterials(own);
    }

    applySampleCustomization(*sample);
    // Shown only once pose, mesh, materials and customization are in place. A new one is already
    // active with age 0.
    if (reused) sample->onLeaveCache();
    sampleQueue.emplace_back(sample);
    previousSampleTime = engine::Time::time();
    ++m_Taken;
}

void AfterImageTrail::Retire(AfterImage* sample) {
    if (!sample) return;
    if (sampleQueueCache.size() < size_t(std::max(sampleSize, 1))) {
        sample->onEnterCache();
        sampleQueueCache.emplace_back(sample);
    } else {
        engine::Object::Destroy(sample->gameObject());
    }
}

void AfterImageTrail::trimSamples() {
    while (!sampleQueue.empty()) {
        AfterImage* oldest = sampleQueue.front().Get();
        // The queue is oldest first, so the first one still young enough ends the search. This
        // uses the trail's current fadeOutTime, while the colours fade over the value copied at
        // sampling.
        if (oldest && oldest->age() < fadeOutTime) break;
        sampleQueue.pop_front();
        Retire(oldest);  // one destroyed from outside is only dropped
    }
}

// Sampling is not switched off: with isTakingSample still set, new after-images keep coming.
void AfterImageTrail::clearSamples() {
    while (!sampleQueue.empty()) {
        AfterImage* s = sampleQueue.front().Get();
        sampleQueue.pop_front();
        if (!s) continue;
        // Retired at once; the spares may exceed sampleSize here.
        s->onEnterCache();
        sampleQueueCache.emplace_back(s);
    }
}

void AfterImageTrail::clearCache() {
    for (const auto& ref : sampleQueueCache)
        if (AfterImage* s = ref.Get()) engine::Object::Destroy(s->gameObject());
    sampleQueueCache.clear();
}

void AfterImageTrail::OnDestroyed() {
    // After-images are separate objects at the scene root, so destroying the trail's own object
    // would not remove them.
    for (const auto& ref : sampleQueue)
        if (AfterImage* s = ref.Get()) engine::Object::Destroy(s->gameObject());
    sampleQueue.clear();
    clearCache();
}
