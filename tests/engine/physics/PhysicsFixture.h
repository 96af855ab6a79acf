#pragma once
// A fresh Application per test with helpers that build small physics
// scenes, and a listener component that records every notice it hears as
// "Object:Notice:Other" into one list, so tests compare whole sequences.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/events/IContactLeftHandler.h"
#include "engine/core/events/IContactStayHandler.h"
#include "engine/core/events/IControllerHitHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"
#include "engine/core/events/IZoneStayHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

// Every notice heard, in order.
std::vector<std::string>& Heard();

class Listener : public engine::Component,
                 public engine::IZoneEnteredHandler,
                 public engine::IZoneStayHandler,
                 public engine::IZoneLeftHandler,
                 public engine::IContactEnteredHandler,
                 public engine::IContactStayHandler,
                 public engine::IContactLeftHandler,
                 public engine::IControllerHitHandler {
public:
    bool recordStay = true;  // stays are many; a test may leave them out
    // Runs after a notice is recorded, with its name.
    std::function<void(Listener&, const std::string&)> hook;

    void OnZoneEntered(engine::Collider& other) override { Hear("ZoneEntered", other.gameObject()->GetName()); }
    void OnZoneStay(engine::Collider& other) override {
        if (recordStay) Hear("ZoneStay", other.gameObject()->GetName());
    }
    void OnZoneLeft(engine::Collider& other) override { Hear("ZoneLeft", other.gameObject()->GetName()); }
    void OnContactEntered(const engine::Collision& c) override { Hear("ContactEntered", c.gameObject()->GetName()); }
    void OnContactStay(const engine::Collision& c) override {
        if (recordStay) Hear("ContactStay", c.gameObject()->GetName());
    }
    void OnContactLeft(const engine::Collision& c) override { Hear("ContactLeft", c.gameObject()->GetName()); }
    void OnControllerHit(const engine::ControllerHit& hit) override {
        lastHits.push_back(hit.collider->gameObject()->GetName());
        if (hook) hook(*this, "ControllerHit");
    }
    std::vector<std::string> lastHits;  // colliders met by this object's controller, in order

private:
    void Hear(const std::string& what, const std::string& other) {
        Heard().push_back(gameObject()->GetName() + ":" + what + ":" + other);
        if (hook) hook(*this, what);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        Heard().clear();
    }
    void TearDown() override { m_App.reset(); }

    static engine::GameObject* Make(const std::string& name, const engine::Vector3& at,
                                    engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        return go;
    }
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
                                    bool trigger = false) {
        engine::GameObject* go = Make(name, at);
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return b;
    }
    static engine::SphereCollider* Ball(const std::string& name, const engine::Vector3& at, float radius,
                                        bool body = false) {
        engine::GameObject* go = Make(name, at);
        if (body) go->AddComponent<engine::Rigidbody>();
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    // A 40 m floor whose top is at y = 0.
    static engine::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // A controller of the default size standing with its feet at `feet` (the skin above the ground).
    static engine::CharacterController* Walker(const std::string& name, const engine::Vector3& feet) {
        engine::GameObject* go = Make(name, feet + engine::Vector3(0, 1.0f + 0.08f, 0));
        return go->AddComponent<engine::CharacterController>();
    }
    // Steps `n` frames of exactly one physics step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(0.02);
    }

    std::unique_ptr<engine::Application> m_App;
};

}  // namespace physicstest
