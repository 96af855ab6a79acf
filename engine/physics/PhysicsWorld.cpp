/*
 * Ties one BulletWorld to the Application's module list and steps it by the fixed delta time.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/app/StepProfile.h"

#include "engine/core/app/Application.h"
#include "engine/core/time/Time.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : EngineModule(ModuleOrder::Physics), m_Impl(std::make_unique<detail::BulletWorld>()) {}

// Defaulted here, where BulletWorld is a complete type, as the unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() { return Application::GetModule<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Get() {
    Application* app = Application::Current();
    if (!app) return nullptr;
    // An existing module is reused, so repeated calls share one world.
    if (PhysicsWorld* w = Find()) return w;
    return &app->AddModule<PhysicsWorld>();
}

void PhysicsWorld::OnPhysicsStep() {
    StepProfile::Scope profile(StepProfile::Physics);
    m_Impl->Step(Time::fixedDeltaTime());
}

}  // namespace engine
