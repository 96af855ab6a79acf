#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"

namespace engine {

BD_REGISTER_TYPE(Camera)

namespace {
// Every camera alive, in creation order.
Static<std::vector<Camera*>> s_Cameras;
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& type) { type.Base<Component>().Field("depth", &Camera::depth); }

Camera::Camera() { s_Cameras->push_back(this); }

Camera::~Camera() {
    auto& all = *s_Cameras;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::main() {
    for (Camera* c : *s_Cameras)
        if (c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

}  // namespace engine
