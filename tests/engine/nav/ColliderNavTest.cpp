// Navmeshes built from the physics colliders of a scene: which colliders
// count as ground and walls, with the object's pose and scale applied.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;

namespace {

// Gives each test its own application with physics and navigation. Member initialisers run before
// the constructor body, so the navigation module is added first and PhysicsWorld second.
class ColliderNavTest : public ::testing::Test {
protected:
    ColliderNavTest() { app.AddModule<PhysicsWorld>(); }
    // A box collider of `size` (scaled by `scale`) at `position`.
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                     const Vector3& scale = Vector3::one) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // Must stay declared before nav, whose initialiser calls it.
    Application app;
    NavigationModule& nav = app.AddModule<NavigationModule>();  // its default source reads colliders
};

TEST_F(ColliderNavTest, SolidStaticAndKinematicCollidersBlockWhileTriggersControllersAndMovingBodiesDoNot) {
    // A unit cube scaled by 20 in x and z, with its top at y = 0. If the scale were ignored, both
    // path ends at z = -5 and 5 would lie off the floor.
    Box("Floor", {0, -0.5f, 0}, {1, 1, 1}, {20, 1, 20});  // scale makes the floor
    struct Case {
        const char* name;
        std::function<void(BoxCollider&)> make;
        bool blocks;
    };
    const Case cases[] = {
        {"a static wall", [](BoxCollider&) {}, true},
        {"a kinematic body", [](BoxCollider& b) { b.gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true); }, true},
        {"a trigger", [](BoxCollider& b) { b.SetIsTrigger(true); }, false},
        {"a moving body", [](BoxCollider& b) { b.gameObject()->AddComponent<Rigidbody>(); }, false},
        {"a disabled collider", [](BoxCollider& b) { b.SetEnabled(false); }, false},
        {"a wall on another layer", [](BoxCollider& b) { b.gameObject()->SetLayer(5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spans x -10..10, the floor's full width, so there is no way round and a wall that counts
        // must cut the path.
        BoxCollider* wall = Box("Wall", {0, 1, 0}, {20, 2, 1});  // across the whole floor
        c.make(*wall);
        GameObject* go = GameObject::Create("Navigation");
        auto* source = go->AddComponent<NavMeshSource>();
        // Takes in every layer but 5, the one the last case moves its wall to. The mask and the
        // wall's changes are set before Build reads the scene.
        source->m_Layers = LayerMask(~(1 << 5));
        ASSERT_TRUE(source->Build());
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::FindPath({0, 0, -5}, {0, 0, 5}, kNavAllAreas, path));
        // FindPath succeeds either way, since both ends are on the mesh; the status tells whether
        // the goal was reached.
        EXPECT_EQ(path.status, c.blocks ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete);
        // Both objects go before the next case, or this wall and this mesh would still be there
        // and affect its result.
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(wall->gameObject());
    }
}

TEST_F(ColliderNavTest, AControllerIsNotScenery) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({0, 1, 0});
    walker->AddComponent<CharacterController>();
    ASSERT_TRUE(GameObject::Create("Navigation")->AddComponent<NavMeshSource>()->Build());
    NavMeshHit hit;
    // The small radius matters: had the controller cut a hole in the mesh, the nearest ground
    // could lie out of reach or off to the side.
    ASSERT_TRUE(NavMesh::FindNearestPoint({0, 0, 0}, 0.5f, kNavAllAreas, hit));  // walkable under the walker
    EXPECT_NEAR(hit.position.x, 0, 0.3f);
}

}  // namespace
