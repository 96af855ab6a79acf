/*
 * Turns the shapes carried by a scene's objects into world-space geometry for the navigation
 * module, and gives tests a fixture that installs this source. Each collection leaves an entry in
 * one process-wide event list, which the fixture empties before and after a test.
 */
#include "tests/engine/nav/NavTestSupport.h"

namespace navtest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void SceneShapes::Collect(engine::Scene scene, int32_t layerMask, std::vector<engine::NavShape>& out) {
    Events().push_back("collect");
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (ShapeHolder* h : root->GetComponentsInChildren<ShapeHolder>(false)) {
            engine::GameObject* go = h->gameObject();
            // Bit n of the mask admits layer n: a mask of 5 admits layers 0 and 2, and an object
            // on layer 1 is skipped.
            if (!(layerMask & (1 << go->layer()))) continue;
            // A copy, so the pose and name go into it and the component keeps its local shape.
            engine::NavShape s = h->shape;
            s.position = go->transform()->position();
            s.rotation = go->transform()->rotation();
            s.scale = go->transform()->lossyScale();
            s.layer = go->layer();
            s.name = go->GetPath();
            out.push_back(std::move(s));
        }
}

engine::GameObject* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                        engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* h = go->AddComponent<ShapeHolder>();
    h->shape.kind = engine::NavShapeKind::Box;
    h->shape.size = size;
    return go;
}

NavTest::NavTest() : nav(app.AddModule<engine::NavigationModule>()) {
    Events().clear();
    nav.SetGeometrySource(std::make_unique<SceneShapes>());
}

NavTest::~NavTest() { Events().clear(); }

}  // namespace navtest
