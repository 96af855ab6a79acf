#pragma once
// CanvasParticleGraphic — draws the live particles of a particle system
// inside a UI canvas, so they sort and mask like any other UI element. It
// shows no picture of its own: each rebuild writes one textured quad per
// particle (or a copy of the particle mesh per particle, in mesh mode) as
// the source system's renderer says, seen through an optional viewer camera.
//
// It asks for a rebuild every frame while the source plays, and once after
// enabling when it does not, so a stopped system stays drawn as it last
// played. A missing source, renderer, material or texture draws nothing
// (authored content, nothing logged); so does a viewer camera with a
// rectangle of no width or height, whose aspect would make every point NaN.
// The particle buffer is kept between rebuilds and grows to (n / 2) x 3 + 8
// when shorter than the count n.

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
class Material;
class ParticleSystemRenderer;
}  // namespace engine

class CanvasParticleGraphic : public engine::Graphic {
    BD_REFLECT_OBJECT(CanvasParticleGraphic)
public:
    engine::Ref<engine::ParticleSystem> sourceParticleSystem;  // the system whose particles are drawn
    engine::Ref<engine::Camera> particleViewer;  // seen through it; none: the canvas's own world space
    std::vector<engine::Particle> cacheParticles;  // reused buffer for the live particles
    bool calledVerticesDirty = false;  // a rebuild was asked for since the last enabling

    // The renderer on the source system's object; none without a source.
    engine::ParticleSystemRenderer* particleSystemRenderer() const;
    // That renderer's shared material; none without a renderer.
    engine::Material* particleMaterial() const;
    engine::Texture2D* mainTexture() const override;

    void OnEnabled() override;
    void OnFrame() override;

protected:
    void OnPopulateMesh(engine::UIMesh& mesh) override;

private:
    // K (canvas) and V (viewer) of the rebuild; false when nothing can be drawn.
    bool Matrices(engine::Matrix4x4& canvas, engine::Transform*& viewer) const;
    void FillMeshParticles(engine::UIMesh& mesh, const engine::Matrix4x4& K, const engine::Matrix4x4& M, int count);
    void FillQuadParticles(engine::UIMesh& mesh, const engine::Matrix4x4& K, const engine::Matrix4x4& M,
                           const engine::Transform& viewer, int count);
};
