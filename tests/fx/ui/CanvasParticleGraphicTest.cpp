// CanvasParticleGraphic: the particle buffer's growth, billboard corners and
// texture coordinates, the viewer camera's mapping onto the rectangle, mesh
// particles, rebuilds while the source plays and none once it stops, and
// what draws nothing (missing pieces, a rectangle of no height).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/content/assets/AssetStore.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "fx/ui/CanvasParticleGraphic.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Builds a particle system and a canvas graphic that draws it, then checks the mesh the graphic
// makes. Most tests emit a fixed number of particles by hand, call Rebuild directly and read
// vertices, triangles or the particle buffer without stepping a frame, so the particles are still
// where they were emitted. The rebuild test instead steps frames under a canvas and counts the
// builds. Source gives every piece needed for drawing, and a test changes just the part it is
// about.
class CanvasParticleGraphicTest : public ::testing::Test {
protected:
    engine::Application app;
    // Declared after app because its initialiser adds the module to app; members are initialised
    // in the order of their declaration.
    engine::UIModule& ui = app.AddModule<engine::UIModule>();

    // A stopped system at the origin with a renderer in `mode` whose material has a texture.
    engine::ParticleSystem* Source(engine::ParticleSystemRenderMode mode = engine::ParticleSystemRenderMode::Billboard) {
        engine::GameObject* go = engine::GameObject::Create("Sparkle");
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // Keeps the system from emitting by itself, so the particle count is exactly what a test
        // passes to Emit.
        ps->Stop();
        // With no speed the particles stay at the emitter, and size 2 puts a billboard's corners
        // at -1 and 1.
        ps->main.startSpeed.constant = 0;
        ps->main.startSize.constant = 2;
        auto* r = go->AddComponent<engine::ParticleSystemRenderer>();
        r->renderMode = mode;
        engine::Material* m = engine::Material::Create();
        m->SetMainTexture(static_cast<engine::Texture2D*>(
            engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(4, 4))));
        r->SetSharedMaterial(m);
        return ps;
    }
    // A graphic at the world origin of size `size`, pivot at its centre, drawing `source`.
    static CanvasParticleGraphic* Graphic(engine::ParticleSystem* source, Vector2 size = {200, 100},
                                          engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Particles", parent);
        // Anchors and pivot at the centre make the rectangle's local origin its middle, so a width
        // of 200 reaches from -100 to 100.
        static_cast<engine::RectTransform*>(go->transform())
            ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* g = go->AddComponent<CanvasParticleGraphic>();
        g->sourceParticleSystem = source;
        return g;
    }
    // Compares x and y only; the z of pos is not looked at. Texture coordinates get the tighter
    // tolerance.
    static void ExpectAt(const engine::UIVertex& v, Vector3 pos, Vector2 uv) {
        EXPECT_NEAR(v.position.x, pos.x, 1e-3f);
        EXPECT_NEAR(v.position.y, pos.y, 1e-3f);
        EXPECT_NEAR(v.uv.x, uv.x, 1e-6f);
        EXPECT_NEAR(v.uv.y, uv.y, 1e-6f);
    }
};

// The sizes fit 3 x (n / 2) + 8 with whole-number halving: 10 gives 15 + 8 = 23, 11 also gives 3 x
// 5 + 8 = 23, and 24 gives 36 + 8 = 44. A buffer of 23 is one short for 24 particles and grows,
// but holds 20 and keeps its size.
TEST_F(CanvasParticleGraphicTest, TheBufferGrowsToHalfAgainPlusEightAndIsKept) {
    struct Case {
        int particles;
        size_t buffer;  // before the rebuild
        size_t want;
    } cases[] = {{10, 0, 23}, {11, 0, 23}, {24, 23, 44}, {20, 23, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        engine::ParticleSystem* ps = Source();
        ps->Emit(c.particles);
        CanvasParticleGraphic* g = Graphic(ps);
        g->cacheParticles.resize(c.buffer);
        g->Rebuild();
        EXPECT_EQ(g->cacheParticles.size(), c.want);
        // The mesh follows the live particles, not the buffer: 10 particles in a buffer of 23 give
        // 40 vertices and 20 triangles.
        EXPECT_EQ(g->mesh().vertexCount(), static_cast<size_t>(4 * c.particles));
        EXPECT_EQ(g->mesh().triangleCount(), static_cast<size_t>(2 * c.particles));
        engine::Object::DestroyImmediate(ps->gameObject());
        engine::Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(CanvasParticleGraphicTest, ABillboardAtTheOriginGivesItsCornersAndTextureCoordinates) {
    engine::ParticleSystem* ps = Source();
    ps->Emit(1);
    CanvasParticleGraphic* g = Graphic(ps);
    g->Rebuild();
    const engine::UIMesh& m = g->mesh();
    ASSERT_EQ(m.vertexCount(), 4u);
    // The corners run from the lower left up, across and down, which the index list below relies
    // on: both triangles share the diagonal from corner 0 to corner 2.
    ExpectAt(m.vertices[0], {-1, -1, 0}, {0, 0});
    ExpectAt(m.vertices[1], {-1, 1, 0}, {0, 1});
    ExpectAt(m.vertices[2], {1, 1, 0}, {1, 1});
    ExpectAt(m.vertices[3], {1, -1, 0}, {1, 0});
    EXPECT_EQ(m.indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(g->mainTexture(), g->particleMaterial()->mainTexture());
}

TEST_F(CanvasParticleGraphicTest, EachQuadModeSpansItsOwnOffsets) {
    struct Case {
        const char* name;
        engine::ParticleSystemRenderMode mode;
        Vector3 first, third;  // corners (0, 0) and (1, 1) of a size-1 particle at the origin moving along +x
    } cases[] = {
        {"stretched: backwards along the motion, across it", engine::ParticleSystemRenderMode::Stretch, {0, 0.5f, 0}, {-2, -0.5f, 0}},
        {"horizontal: flat on the ground", engine::ParticleSystemRenderMode::HorizontalBillboard, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"vertical: upright, turned with the viewer's yaw", engine::ParticleSystemRenderMode::VerticalBillboard, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"none: a quad of no size", engine::ParticleSystemRenderMode::None, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = Source(c.mode);
        // At size 1 the offsets in the table can be read as multiples of the particle's size.
        ps->main.startSize.constant = 1;
        // The stretched quad needs a direction of motion. The other modes get the same speed, and
        // since no frame is stepped the particle is still at the origin.
        ps->main.startSpeed.constant = 1;
        ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        // A yaw of 90 degrees turns the emitter's forward axis from +z to +x, which is why the
        // stretched quad reaches back to x = -2.
        ps->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // emits along +x
        ps->Emit(1);
        CanvasParticleGraphic* g = Graphic(ps);
        g->Rebuild();
        ASSERT_EQ(g->mesh().vertexCount(), 4u);
        // Vertices 0 and 2 are opposite corners, so between them they show the quad's extent and
        // the plane it lies in.
        const Vector3 first = g->mesh().vertices[0].position, third = g->mesh().vertices[2].position;
        EXPECT_NEAR((first - c.first).magnitude(), 0, 1e-4f) << first.x << " " << first.y << " " << first.z;
        EXPECT_NEAR((third - c.third).magnitude(), 0, 1e-4f) << third.x << " " << third.y << " " << third.z;
        engine::Object::DestroyImmediate(ps->gameObject());
        engine::Object::DestroyImmediate(g->gameObject());
    }
}

// The aspect is that of the rectangle, 200 / 100 = 2. In the orthographic case half the view is 5
// x 2 = 10 units wide, so x = 10 lands on the right edge, 100 from the pivot. In perspective, half
// the height 10 ahead is 10 x tan(30) = 5.77, times 2 is 11.55, which lands on the same edge.
TEST_F(CanvasParticleGraphicTest, AViewerCameraMapsItsCentreToThePivotAndItsRightEdgeHalfAWidthAway) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 particle;  // in front of a camera at (0, 0, -10) looking along +z
        float wantX;
    } cases[] = {
        {"orthographic centre", true, {0, 0, 0}, 0},
        {"orthographic right edge: size 5 x aspect 2", true, {10, 0, 0}, 100},
        {"perspective centre", false, {0, 0, 0}, 0},
        {"perspective right edge at 10 ahead", false, {10 * 2 * std::tan(30 * 3.14159265f / 180), 0, 0}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = Source();
        // Size 0 draws the four corners together, so vertex 0 is the mapped position of the
        // particle itself.
        ps->main.startSize.constant = 0;
        ps->transform()->SetPosition(c.particle);
        ps->Emit(1);
        auto* camera = engine::GameObject::Create("Viewer")->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0, 0, -10});
        camera->orthographic = c.orthographic;
        CanvasParticleGraphic* g = Graphic(ps);
        g->particleViewer = camera;
        g->Rebuild();
        ASSERT_EQ(g->mesh().vertexCount(), 4u);
        EXPECT_NEAR(g->mesh().vertices[0].position.x, c.wantX, 1e-2f);
        EXPECT_NEAR(g->mesh().vertices[0].position.y, 0, 1e-2f);
        // The camera goes too, so the next row starts without the viewer, source or graphic of
        // this one.
        for (engine::GameObject* go : {ps->gameObject(), camera->gameObject(), g->gameObject()})
            engine::Object::DestroyImmediate(go);
    }
}

TEST_F(CanvasParticleGraphicTest, AViewedRectangleOfNoHeightDrawsNothingInsteadOfNaN) {
    engine::ParticleSystem* ps = Source();
    ps->Emit(3);
    auto* camera = engine::GameObject::Create("Viewer")->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    // The mapping depends on the rectangle's aspect: 200 x 0 has no finite one, and 0 x 100 has an
    // aspect of 0. Both must end in an empty mesh, with no vertex carrying a bad coordinate to the
    // canvas.
    for (Vector2 size : {Vector2(200, 0), Vector2(0, 100)}) {
        CanvasParticleGraphic* g = Graphic(ps, size);
        g->particleViewer = camera;
        g->Rebuild();
        for (const engine::UIVertex& v : g->mesh().vertices)
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << size.x << " x " << size.y;
        EXPECT_EQ(g->mesh().vertexCount(), 0u);
    }
}

// The graphic writes one vertex per index, not per mesh vertex: the quad's 4 indices give 4
// vertices, while the same shape as two triangles has 6 indices and gives 6. Three particles thus
// make 12 or 18 vertices and 6 triangles either way.
TEST_F(CanvasParticleGraphicTest, MeshParticlesCopyQuadsAndTrianglesAndOtherTopologiesDrawNothing) {
    struct Case {
        const char* name;
        engine::MeshTopology topology;
        std::vector<int32_t> indices;
        size_t wantVertices, wantTriangles;  // per particle
    } cases[] = {
        {"a quad", engine::MeshTopology::Quads, {0, 1, 2, 3}, 4, 2},
        {"two triangles", engine::MeshTopology::Triangles, {0, 1, 2, 0, 2, 3}, 6, 2},
        {"lines", engine::MeshTopology::Lines, {0, 1, 2, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = Source(engine::ParticleSystemRenderMode::Mesh);
        ps->main.startSize.constant = 2;
        ps->Emit(3);
        engine::Mesh* quad = engine::Mesh::Create();
        // One unit wide and centred, so a particle of size 2 scales the first corner from -0.5 to
        // the -1 expected below.
        quad->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Only the first vertex differs from white, in green alone, so a tint of 128 / 255 there
        // must come from the mesh's own colours.
        quad->SetColors32({{255, 128, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
        quad->SetIndices(c.indices, c.topology, 0);
        ps->gameObject()->GetComponent<engine::ParticleSystemRenderer>()->mesh = quad;
        CanvasParticleGraphic* g = Graphic(ps);
        g->Rebuild();
        EXPECT_EQ(g->mesh().vertexCount(), 3 * c.wantVertices);
        EXPECT_EQ(g->mesh().triangleCount(), 3 * c.wantTriangles);
        // Lines leave the mesh empty, so there is no vertex 0 to read.
        if (c.wantVertices > 0) {
            ExpectAt(g->mesh().vertices[0], {-1, -1, 0}, {0, 0});
            EXPECT_NEAR(g->mesh().vertices[0].color.g, 128 / 255.0f, 1e-3f) << "the vertex colour tints the particle's";
        }
        engine::Object::DestroyImmediate(ps->gameObject());
        engine::Object::DestroyImmediate(g->gameObject());
    }
}

TEST_F(CanvasParticleGraphicTest, ItRebuildsWhileTheSourcePlaysAndKeepsTheLastMeshOnceItStops) {
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->UpdateRootRect();
    engine::ParticleSystem* ps = Source();
    // 30 a second gives about 3 new particles in a frame of 0.1 s, and a life of 10 s keeps them
    // all alive to the end of the test.
    ps->emission.rateOverTime.constant = 30;
    ps->m_StartLifetime.constant = 10;
    CanvasParticleGraphic* g = Graphic(ps, {200, 100}, canvasObject->transform());
    // The first frame spends the single rebuild that enabling allows; later counts are measured
    // from here.
    engine::Application::StepFrame(0.1);
    const int once = g->meshBuildCount();
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(g->meshBuildCount(), once) << "one rebuild after enabling while the source does not play";
    ps->Play();
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(0.1);
    EXPECT_EQ(g->meshBuildCount(), once + 3) << "a rebuild every frame while it plays";
    ps->Stop();
    // Read before another frame runs, so it is the mesh of the last frame in which the system
    // played.
    const size_t drawn = g->mesh().vertexCount();
    EXPECT_GT(drawn, 0u);
    engine::Application::StepFrame(0.1);
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(g->meshBuildCount(), once + 3);
    EXPECT_EQ(g->mesh().vertexCount(), drawn) << "a stopped system is drawn as it last played";
    // Turning the graphic off and on grants the single rebuild again although the source is still
    // stopped, which makes 3 + 1 = 4 since the first count.
    g->SetEnabled(false);
    g->SetEnabled(true);
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(g->meshBuildCount(), once + 4) << "enabling again allows one more";
}

TEST_F(CanvasParticleGraphicTest, MissingPiecesDrawNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // row's own system and graphic.
        void (*breakIt)(engine::ParticleSystem&, CanvasParticleGraphic&);
    } cases[] = {
        {"no source", [](engine::ParticleSystem&, CanvasParticleGraphic& g) { g.sourceParticleSystem = nullptr; }},
        {"no renderer",
         [](engine::ParticleSystem& p, CanvasParticleGraphic&) {
             // Destroyed at once, not at the end of a frame, because Rebuild follows without one.
             engine::Object::DestroyImmediate(p.gameObject()->GetComponent<engine::ParticleSystemRenderer>());
         }},
        {"no material",
         [](engine::ParticleSystem& p, CanvasParticleGraphic&) {
             p.gameObject()->GetComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(nullptr);
         }},
        {"no texture",
         [](engine::ParticleSystem& p, CanvasParticleGraphic&) {
             p.gameObject()->GetComponent<engine::ParticleSystemRenderer>()->sharedMaterial()->SetMainTexture(nullptr);
         }},
        {"mesh mode without a mesh",
         [](engine::ParticleSystem& p, CanvasParticleGraphic&) {
             // Source leaves the renderer's mesh unset, so changing the mode is all it takes.
             p.gameObject()->GetComponent<engine::ParticleSystemRenderer>()->renderMode = engine::ParticleSystemRenderMode::Mesh;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = Source();
        // Two particles would give 8 vertices if nothing were missing, so an empty mesh is due to
        // the piece taken away.
        ps->Emit(2);
        CanvasParticleGraphic* g = Graphic(ps);
        c.breakIt(*ps, *g);
        g->Rebuild();
        EXPECT_EQ(g->mesh().vertexCount(), 0u);
        engine::Object::DestroyImmediate(ps->gameObject());
        engine::Object::DestroyImmediate(g->gameObject());
    }
}

}  // namespace
