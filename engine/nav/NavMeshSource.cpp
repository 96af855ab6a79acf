/*
 * Passes a component's build and teardown on to the Application's NavigationModule, which keeps
 * the meshes; the component itself holds only its layer mask and the last answer.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/nav/NavigationModule.h"

BD_REGISTER_TYPE(engine::NavMeshSource)

namespace engine {

void NavMeshSource::Reflect(TypeBuilder<NavMeshSource>& type) {
    type.Base<Component>().Field("m_Layers", &NavMeshSource::m_Layers).Method("Build", &NavMeshSource::Build);
}

bool NavMeshSource::Build() {
    NavigationModule* module = Application::GetModule<NavigationModule>();
    if (!module) {
        Log::Warning("NavMeshSource " + gameObject()->GetPath() + ": the Application has no navigation module");
        // Clears an earlier success by hand, since module->Build, which otherwise sets this flag,
        // is not reached.
        m_Built = false;
        return false;
    }
    return module->Build(*this);
}

void NavMeshSource::OnDestroyed() {
    if (NavigationModule* module = Application::GetModule<NavigationModule>()) module->Forget(this);
}

}  // namespace engine
