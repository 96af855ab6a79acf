#pragma once
// Navigation test pieces: a component that carries one solid shape, and a
// geometry source reporting the shapes on active objects of a scene, as the
// physics layer's colliders will be reported.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationModule.h"

namespace navtest {

class ShapeHolder : public engine::Component {
public:
    engine::NavShape shape;  // local shape; pose and layer come from the object
};

std::vector<std::string>& Events();

class SceneShapes : public engine::INavGeometrySource {
public:
    void Collect(engine::Scene scene, int32_t layerMask, std::vector<engine::NavShape>& out) override;
};

class MemoryScenes : public engine::ISceneSource {
public:
    std::map<std::string, std::function<void(engine::SceneBuilder&)>> scenes;
    bool Build(const std::string& name, engine::SceneBuilder& builder, std::string& error) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            error = "no scene " + name;
            return false;
        }
        it->second(builder);
        return true;
    }
};

// An object with a box of `size` centred at `position`.
engine::GameObject* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                        engine::Transform* parent = nullptr);

class NavTest : public ::testing::Test {
protected:
    NavTest();
    ~NavTest() override;
    engine::Application app;
    engine::NavigationModule& nav;
};

}  // namespace navtest
