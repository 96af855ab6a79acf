// The arena's face-down projector and blob shadow: the projector turns
// with its parent's heading only and takes the parent's local scale; the
// shadow sizes itself by the height above a real physics floor, fits its
// clip planes and tells when the actor lands or leaves the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Projector.h"
#include "fx/arena/ActorShadow.h"
#include "fx/arena/ZestrunProjectorFaceDown.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ArenaShadows : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<engine::Application>(); }
    static void Step() { engine::Application::StepFrame(0.02); }
    std::unique_ptr<engine::Application> app;
};

TEST_F(ArenaShadows, AFaceDownProjectorTurnsWithTheHeadingOnlyAndTakesTheParentsLocalScale) {
    struct Case {
        const char* what;
        Vector3 parentEuler;
        Vector3 parentScale;
        Vector3 offset;
        Vector3 position;  // expected world position, parent at (1, 0, 1)
        float yaw;         // expected heading of the projector
    };
    const Case cases[] = {
        {"roll 90 about the forward axis", {0, 0, 90}, {1, 1, 1}, {0, -1, 0}, {1, -1, 1}, 0},
        {"yaw 90", {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {2, 0, 1}, 90},
        {"scale (2, 1, 2)", {0, 0, 0}, {2, 1, 2}, {0, 0, 1}, {1, 0, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* grand = engine::GameObject::Create("Grand");
        grand->transform()->SetLocalScale({3, 3, 3});
        engine::GameObject* parent = engine::GameObject::Create("Unit", grand->transform());
        engine::GameObject* proj = engine::GameObject::Create("Shadow", parent->transform());
        proj->transform()->SetLocalPosition(c.offset);
        proj->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));  // looking down
        proj->AddComponent<Zestrun::ProjectorFaceDown>();
        parent->transform()->SetPosition({1, 0, 1});
        parent->transform()->SetLocalScale(c.parentScale);
        parent->transform()->SetEulerAngles(c.parentEuler);
        Step();
        ExpectNear(proj->transform()->position(), c.position);
        const Quaternion expected = Quaternion::Euler(0, c.yaw, 0) * Quaternion::Euler(90, 0, 0);
        EXPECT_NEAR(std::abs(Quaternion::Dot(proj->transform()->rotation(), expected)), 1, 1e-4f);
        engine::Object::DestroyImmediate(grand);
    }
}

TEST_F(ArenaShadows, AReparentedProjectorIsCorrectedAtOnceWithItsFirstOffset) {
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    b->transform()->SetPosition({5, 0, 0});
    b->transform()->SetEulerAngles({0, 90, 0});
    engine::GameObject* proj = engine::GameObject::Create("Shadow", a->transform());
    proj->transform()->SetLocalPosition({0, 0, 2});
    proj->AddComponent<Zestrun::ProjectorFaceDown>();
    proj->transform()->SetParent(b->transform());
    ExpectNear(proj->transform()->position(), {7, 0, 0});
    // Made without a parent: once parented it sits at the parent's position.
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->transform()->SetPosition({0, 3, 0});
    loose->AddComponent<Zestrun::ProjectorFaceDown>();
    loose->transform()->SetParent(b->transform());
    ExpectNear(loose->transform()->position(), {5, 0, 0});
}

class BlobShadow : public ArenaShadows {
protected:
    void SetUp() override {
        ArenaShadows::SetUp();
        // A floor 20 wide with its top at y = 0.
        auto* floor = engine::GameObject::Create("Floor")->AddComponent<engine::BoxCollider>();
        floor->SetSize({20, 1, 20});
        floor->transform()->SetPosition({0, -0.5f, 0});
        actor = engine::GameObject::Create("Actor");
        engine::GameObject* p = engine::GameObject::Create("Blob", actor->transform());
        p->transform()->SetLocalPosition({0, 1, 0});
        p->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // forward is down
        projector = p->AddComponent<engine::Projector>();
        actor->SetActive(false);
        shadow = actor->AddComponent<Zestrun::ActorShadow>();
        shadow->actorShadow = projector;
        shadow->groundLayer = engine::Physics::kDefaultRaycastLayers;
        shadow->hitGroundChangeEvent.AddListener([this](bool g) { events.push_back(g); });
        actor->SetActive(true);
    }
    void At(const Vector3& where) {
        actor->transform()->SetPosition(where);
        Step();
    }
    engine::GameObject* actor = nullptr;
    engine::Projector* projector = nullptr;
    Zestrun::ActorShadow* shadow = nullptr;
    std::vector<bool> events;
};

TEST_F(BlobShadow, SizesByHeightClipPlanesAndTheGroundEvent) {
    struct Row {
        Vector3 at;
        bool grounded;
        float height, size, nearPlane, farPlane;
    };
    // Projector 1 above the actor, looking down: the ground lies at depth
    // height + 1; near = max(depth - 1, 0.01), far = depth + 2.
    const Row rows[] = {
        {{0, 0, 0}, true, 0, 1, 0.01f, 3},
        {{0, 5, 0}, true, 5, 0.5f, 5, 8},
        {{0, 8, 0}, true, 8, 0.5f, 8, 11},   // 0.2 clamped to 0.5
        {{50, 0, 0}, false, 8, 0.5f, 10, 13},  // no ground: shadowSizeFar 0, clamped; height kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at.y);
        At(r.at);
        EXPECT_EQ(shadow->IsGrounded(), r.grounded);
        EXPECT_EQ(bool(shadow->grounded), r.grounded);
        EXPECT_NEAR(shadow->currHeight, r.height, 1e-3f);
        EXPECT_NEAR(projector->orthographicSize(), r.size, 1e-4f);
        EXPECT_NEAR(projector->nearClipPlane(), r.nearPlane, 1e-3f);
        EXPECT_NEAR(projector->farClipPlane(), r.farPlane, 1e-3f);
        ExpectNear(projector->transform()->position(), r.at + Vector3(0, 1, 0));
    }
    EXPECT_EQ(events, (std::vector<bool>{true, false})) << "true on the first ground, false once when it is lost";

    // A perspective projector's field of view does not depend on the height.
    projector->SetOrthographic(false);
    At({0, 2, 0});
    const float fov = projector->fieldOfView();
    EXPECT_NEAR(fov, 2 * std::atan(1.0f / 10) * 57.29578f, 1e-3f);
    At({0, 7, 0});
    EXPECT_FLOAT_EQ(projector->fieldOfView(), fov);

    // Hidden, the ray cast and the event go on; ScaleSize does nothing.
    shadow->ShowShadow(false);
    EXPECT_FALSE(projector->enabled());
    At({50, 0, 0});
    EXPECT_EQ(events.back(), false);
    EXPECT_EQ(events.size(), 4u);
    projector->SetOrthographic(true);
    projector->SetOrthographicSize(7);
    shadow->ScaleSize();
    EXPECT_FLOAT_EQ(projector->orthographicSize(), 7);
    shadow->ShowShadow(true);
    shadow->ScaleSize();
    EXPECT_FLOAT_EQ(projector->orthographicSize(), 0.5f);
}

TEST_F(BlobShadow, MarkersSitOnTheGroundAndOnTheLowestUpwardSurfaceBelowIt) {
    // A thin platform over the floor's far end, 2 above a pit floor at -3.
    auto* pit = engine::GameObject::Create("Pit")->AddComponent<engine::BoxCollider>();
    pit->SetSize({4, 1, 4});
    pit->transform()->SetPosition({30, -3.5f, 0});
    auto* platform = engine::GameObject::Create("Platform")->AddComponent<engine::BoxCollider>();
    platform->SetSize({4, 0.2f, 4});
    platform->transform()->SetPosition({30, -0.1f, 0});
    engine::GameObject* rebuilt = engine::GameObject::Create("Walker");
    rebuilt->SetActive(false);
    engine::Transform* ground = engine::GameObject::Create("Ground")->transform();
    engine::Transform* lowest = engine::GameObject::Create("Lowest")->transform();
    ground->SetEulerAngles({30, 0, 10});
    lowest->SetEulerAngles({40, 0, 20});
    lowest->SetPosition({0, 7, 0});
    auto* s = rebuilt->AddComponent<Zestrun::ActorShadow>();
    s->groundLayer = engine::Physics::kDefaultRaycastLayers;
    s->groundIndicator = ground;
    s->lowestGroundIndicator = lowest;
    rebuilt->SetActive(true);
    rebuilt->transform()->SetEulerAngles({0, 45, 0});
    struct Row {
        Vector3 at, ground, lowest;
    };
    const Row rows[] = {
        {{30, 0, 0}, {30, 0, 0}, {30, -3, 0}},  // the pit below the platform
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},      // solid floor: no lower surface
        {{60, 2, 0}, {60, 0, 0}, {60, 0, 0}},   // no ground: x and z follow, each keeps its y
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at.x);
        rebuilt->transform()->SetPosition(r.at);
        Step();
        ExpectNear(ground->position(), r.ground);
        ExpectNear(lowest->position(), r.lowest);
        EXPECT_NEAR(ground->eulerAngles().y, 45, 1e-3f) << "the actor's heading";
        EXPECT_NEAR(lowest->eulerAngles().z, 20, 1e-3f) << "its own tilt kept";
    }
    EXPECT_FALSE(s->IsGrounded());
}

}  // namespace
