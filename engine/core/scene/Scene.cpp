#include "engine/core/scene/Scene.h"

#include "engine/core/object/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : m_Roots)
        if (go->IsAlive() && go->isBuilt()) out.push_back(go);
    return out;
}

}  // namespace engine
