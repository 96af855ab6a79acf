#pragma once
// engine::PhysicsWorld — the physics module of one Application: a Bullet
// discrete dynamics world (dbvt broadphase, sequential impulse solver, one
// thread) and the bookkeeping of pairs and notices on top.
//
// It is added to the Application the first time a collider or body enters
// the world (or by app.AddModule<PhysicsWorld>()), reads the project
// settings then (gravity, ignore table, trigger rule) and goes with its
// Application: a new world for each run, colliders added in creation order,
// so equal inputs give bit-identical poses.
//
// Each physics step, after the components' OnPhysicsStep: poses set by code
// go to the world; bodies advance one fixed step and their poses go back to
// their transforms; pairs are found (zone pairs: one side a trigger, and a
// body, kinematic included, or a controller involved; contact pairs: both
// solid, at least one on a simulated body; colliders with neither body nor
// controller never pair); the layer ignore table applies; notices go out in
// pair order (by the colliders' creation order): every left, then every
// entered, then every stay, to each collider's object and, when the
// collider's attached body sits on another object, to that object too. They
// reach disabled components. Stay comes in every later step of a pair, never
// in its first. A pair ends without a left notice when a collider leaves the
// world (disabled, deactivated or destroyed). A notice whose collider (or
// the other) has gone by its turn is skipped.

#include <cstdint>
#include <memory>

#include "engine/core/app/EngineModule.h"

namespace engine {

namespace detail {
class BulletWorld;
}

class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current Application's world, added when it has none; null without an Application.
    static PhysicsWorld* Get();
    // The current Application's world if it has one.
    static PhysicsWorld* Find();

    void OnPhysicsStep() override;

    detail::BulletWorld& impl() { return *m_Impl; }

private:
    std::unique_ptr<detail::BulletWorld> m_Impl;  // Bullet and the bookkeeping
};

}  // namespace engine
