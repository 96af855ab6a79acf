/*
 * Turns the live particles of a particle system into UI mesh vertices. OnFrame marks the vertices
 * dirty, and OnPopulateMesh then does the rebuild: it takes the canvas matrix K and the viewer
 * from Matrices, copies the particles into cacheParticles and hands them to one of two fill
 * methods. A position goes from simulation space through M to world space, then through K to the
 * canvas. The fill methods rely on the checks made in OnPopulateMesh and do not repeat them for
 * the source and its renderer.
 */
#include "fx/ui/CanvasParticleGraphic.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(CanvasParticleGraphic)

using engine::Color;
using engine::Matrix4x4;
using engine::Particle;
using engine::ParticleSystemRenderMode;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void CanvasParticleGraphic::Reflect(engine::TypeBuilder<CanvasParticleGraphic>& type) {
    type.Base<engine::Graphic>()
        .Field("sourceParticleSystem", &CanvasParticleGraphic::sourceParticleSystem)
        .Field("particleViewer", &CanvasParticleGraphic::particleViewer);
}

engine::ParticleSystemRenderer* CanvasParticleGraphic::particleSystemRenderer() const {
    engine::ParticleSystem* source = sourceParticleSystem.Get();
    return source ? source->gameObject()->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
}

engine::Material* CanvasParticleGraphic::particleMaterial() const {
    engine::ParticleSystemRenderer* r = particleSystemRenderer();
    return r ? r->sharedMaterial() : nullptr;
}

engine::Texture2D* CanvasParticleGraphic::mainTexture() const {
    engine::Material* m = particleMaterial();
    return m ? m->mainTexture() : nullptr;
}

void CanvasParticleGraphic::OnEnabled() {
    Graphic::OnEnabled();
    // Clearing the flag makes the next OnFrame ask for one rebuild even when the source is
    // stopped.
    calledVerticesDirty = false;
}

void CanvasParticleGraphic::OnFrame() {
    engine::ParticleSystem* source = sourceParticleSystem.Get();
    if (!source) return;
    // After that first request a stopped source asks for no more, so its last mesh stays; a
    // playing one passes here every frame.
    if (calledVerticesDirty && !source->isPlaying()) return;
    SetVerticesDirty();
    calledVerticesDirty = true;
}

namespace {

// Rejects NaN, infinity and zero; a negative length passes.
bool Usable(float x) { return std::isfinite(x) && x != 0; }

// The camera's projection for a view of aspect w / h.
Matrix4x4 Projection(const engine::Camera& c, float aspect) {
    const float n = c.nearClipPlane, f = c.farClipPlane;
    // Starts from zero because the branches below write only the entries that differ from it.
    Matrix4x4 m = Matrix4x4::zero;
    if (c.orthographic) {
        // The size is half the view height: with size 5 and aspect 2, r is 10 and t is 5, so x =
        // 10 and y = 5 both map to 1.
        const float s = c.orthographicSize;
        const float r = s * aspect, t = s;  // left = -r, bottom = -t
        m(0, 0) = 1.0f / r;
        m(1, 1) = 1.0f / t;
        m(2, 2) = -2.0f / (f - n);
        m(2, 3) = -(f + n) / (f - n);
        m(3, 3) = 1.0f;
    } else {
        // The field of view is the vertical one, in degrees: at 90 the cotangent is 1, and an
        // aspect of 2 gives 0.5 for x.
        const float cot = 1.0f / std::tan(c.fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
        m(0, 0) = cot / aspect;
        m(1, 1) = cot;
        m(2, 2) = (f + n) / (n - f);
        m(2, 3) = 2.0f * f * n / (n - f);
        // Puts minus the view-space z into w, so that dividing by w shrinks what is farther away;
        // the camera looks down its negative z axis.
        m(3, 2) = -1.0f;
    }
    return m;
}

Color Colour(const engine::Color32& c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

}  // namespace

bool CanvasParticleGraphic::Matrices(Matrix4x4& canvas, engine::Transform*& viewer) const {
    engine::Camera* camera = particleViewer.Get();
    if (!camera) {
        // Without a camera, world points go straight into this graphic's local space, and
        // billboards turn with the graphic's own rotation.
        canvas = transform()->worldToLocalMatrix();
        viewer = transform();
        return true;
    }
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt->rect();
    const float w = r.width, h = r.height;
    if (!Usable(w) || !Usable(h)) return false;  // no aspect: every point would be NaN
    const Vector2 pivot = rt->pivot();
    // Applied right to left, from world to camera space, through the projection, then into
    // rectangle units. The z scale of 0 flattens everything into the canvas plane.
    canvas = Matrix4x4::Scale(Vector3(w / 2, h / 2, 0)) * Matrix4x4::Translate(Vector3(0.5f - pivot.x, 0.5f - pivot.y, 0)) *
             Projection(*camera, w / h) * camera->worldToCameraMatrix();
    viewer = camera->transform();
    return true;
}

void CanvasParticleGraphic::OnPopulateMesh(engine::UIMesh& mesh) {
    // Cleared before the checks, so that a rebuild that cannot draw leaves an empty mesh and not
    // the old picture.
    mesh.Clear();
    engine::ParticleSystemRenderer* renderer = particleSystemRenderer();
    // A texture is reached only through the source and its renderer, so passing this check also
    // makes the dereference of the source below valid.
    if (!mainTexture() || !renderer) return;
    Matrix4x4 K;
    engine::Transform* viewer = nullptr;
    if (!Matrices(K, viewer)) return;
    engine::ParticleSystem& source = *sourceParticleSystem.Get();
    const int n = source.particleCount();
    // The buffer never shrinks and gets some headroom, so a slowly growing count does not
    // reallocate each time: 100 particles give 50 x 3 + 8 = 158 entries.
    if (cacheParticles.size() < static_cast<size_t>(n)) cacheParticles.resize(static_cast<size_t>(n / 2) * 3 + 8);
    // Only the first count entries belong to this rebuild; those after them may be left over from
    // earlier ones.
    const int count = source.GetParticles(cacheParticles);
    // World-space particles already hold world positions; those of other spaces are carried there
    // by the source's transform.
    const Matrix4x4 M = source.main.simulationSpace == engine::ParticleSystemSimulationSpace::World
                            ? Matrix4x4::identity
                            : source.transform()->localToWorldMatrix();
    if (renderer->renderMode == ParticleSystemRenderMode::Mesh) FillMeshParticles(mesh, K, M, count);
    else FillQuadParticles(mesh, K, M, *viewer, count);
}

void CanvasParticleGraphic::FillMeshParticles(engine::UIMesh& mesh, const Matrix4x4& K, const Matrix4x4& M, int count) {
    const engine::Mesh* shape = particleSystemRenderer()->mesh.Get();
    if (!shape) return;
    const engine::MeshTopology topology = shape->GetTopology(0);
    if (topology != engine::MeshTopology::Triangles && topology != engine::MeshTopology::Quads) return;
    const std::vector<Vector3>& vertices = shape->vertices();
    const std::vector<Vector2>& uv = shape->uv();
    const std::vector<engine::Color32> colours = shape->colors32();
    const std::vector<int32_t>& indices = shape->GetIndices(0);
    const size_t group = topology == engine::MeshTopology::Quads ? 4 : 3;
    // Drops an incomplete last group: 8 indices of a triangle mesh give 8 / 3 * 3 = 6.
    const size_t used = indices.size() / group * group;
    const Matrix4x4 KM = K * M;
    for (int i = 0; i < count; ++i) {
        const Particle& p = cacheParticles[static_cast<size_t>(i)];
        // The particle's own size, spin and position apply first, then the source's transform and
        // the canvas matrix, so a scaled source also scales the shapes.
        const Matrix4x4 T = KM * Matrix4x4::TRS(p.position, Quaternion::AngleAxis(p.rotation(), p.axisOfRotation),
                                                Vector3(p.size, p.size, p.size));
        // Read before this particle's vertices are added, as its triangles count from here.
        const int32_t first = static_cast<int32_t>(mesh.vertexCount());
        for (size_t k = 0; k < used; ++k) {
            // A negative index becomes a huge unsigned value, so the bounds checks below catch it
            // too and fall back to the zero vertex and uv.
            const size_t v = static_cast<size_t>(indices[k]);
            engine::Color32 c = p.color;
            if (v < colours.size()) {
                const engine::Color32& vc = colours[v];
                // The product is taken in int, so it does not overflow a byte: 200 and 128 give
                // 25600 / 255 = 100. Vertices without a colour keep the particle's.
                c = engine::Color32(static_cast<uint8_t>(c.r * vc.r / 255), static_cast<uint8_t>(c.g * vc.g / 255),
                                    static_cast<uint8_t>(c.b * vc.b / 255), static_cast<uint8_t>(c.a * vc.a / 255));
            }
            mesh.AddVertex(T.MultiplyPoint(v < vertices.size() ? vertices[v] : Vector3::zero), Colour(c),
                           v < uv.size() ? uv[v] : Vector2::zero);
        }
        // One vertex was written per index, so the corners of a group lie side by side. A quad is
        // split along the diagonal from its first to its third corner.
        for (int32_t k = first; k < first + static_cast<int32_t>(used); k += static_cast<int32_t>(group)) {
            mesh.AddTriangle(k, k + 1, k + 2);
            if (group == 4) mesh.AddTriangle(k, k + 2, k + 3);
        }
    }
}

void CanvasParticleGraphic::FillQuadParticles(engine::UIMesh& mesh, const Matrix4x4& K, const Matrix4x4& M,
                                              const engine::Transform& viewer, int count) {
    const engine::ParticleSystemRenderer& r = *particleSystemRenderer();
    const bool world = sourceParticleSystem->main.simulationSpace == engine::ParticleSystemSimulationSpace::World;
    const Quaternion view = viewer.rotation();
    const Vector3 viewForward = view * Vector3::forward;
    const float viewYaw = viewer.eulerAngles().y;
    for (int i = 0; i < count; ++i) {
        const Particle& p = cacheParticles[static_cast<size_t>(i)];
        const Vector3 C = M.MultiplyPoint3x4(p.position);
        // The size is used in world units; unlike mesh mode, the source's scale moves the centre
        // but does not enlarge the quad.
        const float s = p.size, half = s / 2;
        // A and D lead from the centre to the two ends along u, and B is the half width along v.
        // An unrotated billboard of size 2 gets A = (-1, 0), D = (1, 0) and B = (0, 1), before the
        // viewer's rotation.
        Vector3 A, B, D;
        switch (r.renderMode) {
            case ParticleSystemRenderMode::Billboard:
            case ParticleSystemRenderMode::VerticalBillboard: {
                // A billboard takes the viewer's whole rotation; a vertical one takes only its yaw
                // and so stays upright when the viewer tilts.
                const Quaternion q = r.renderMode == ParticleSystemRenderMode::Billboard
                                         ? view * Quaternion::AngleAxis(-p.rotation(), Vector3::forward)
                                         : Quaternion::AngleAxis(viewYaw, Vector3::up) *
                                               Quaternion::AngleAxis(-p.rotation(), Vector3::forward);
                const Vector3 R = q * Vector3::right * half;
                A = -R;
                B = q * Vector3::up * half;
                D = R;
                break;
            }
            case ParticleSystemRenderMode::Stretch: {
                // A local velocity is turned as a direction, without the translation that a
                // position gets.
                const Vector3 v = world ? p.velocity : M.MultiplyVector(p.velocity);
                // The length adds a part from size and a part from speed: size 0.5, length scale
                // 2, speed 10 and velocity scale 0.1 give 1 + 1 = 2.
                const Vector3 L = v.normalized() * r.lengthScale * s + v * r.velocityScale;
                // Perpendicular to both motion and view direction, so the streak shows its broad
                // side to the viewer. A is not set here, so the quad runs from the centre back
                // along D.
                B = Vector3::Cross(v, viewForward).normalized() * half;
                D = -L;
                break;
            }
            case ParticleSystemRenderMode::HorizontalBillboard: {
                // Turns about world up and spans the right and forward axes, so the quad lies flat
                // whatever the viewer's direction.
                const Quaternion q = Quaternion::AngleAxis(p.rotation(), Vector3::up);
                const Vector3 R = q * Vector3::right * half;
                A = -R;
                B = q * Vector3::forward * half;
                D = R;
                break;
            }
            default:
                break;  // none: a quad of no size
        }
        const Color colour = Colour(p.color);
        // Taken before the four corners are added, so the two triangles can refer to them as at to
        // at + 3.
        const int32_t at = static_cast<int32_t>(mesh.vertexCount());
        mesh.AddVertex(K.MultiplyPoint(C + A - B), colour, Vector2(0, 0));
        mesh.AddVertex(K.MultiplyPoint(C + A + B), colour, Vector2(0, 1));
        mesh.AddVertex(K.MultiplyPoint(C + D + B), colour, Vector2(1, 1));
        mesh.AddVertex(K.MultiplyPoint(C + D - B), colour, Vector2(1, 0));
        mesh.AddTriangle(at, at + 1, at + 2);
        mesh.AddTriangle(at, at + 2, at + 3);
    }
}
