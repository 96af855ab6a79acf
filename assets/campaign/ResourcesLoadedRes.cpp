/*
 * Checks a component's asset in the application's resources and records the outcome per component,
 * by instance ID, instead of per path as the inline form does. Both forms share one path rule.
 */
#include "assets/campaign/ResourcesLoadedRes.h"

#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(ResourcesLoadedRes)

engine::Static<std::unordered_map<int32_t, std::shared_ptr<ResourcesLoadedRes::LoadVars>>> ResourcesLoadedRes::loadVarsDict;

void ResourcesLoadedRes::Reflect(engine::TypeBuilder<ResourcesLoadedRes>& type) {
    type.Base<engine::Component>()
        .Implements<IStoreAssetPath>()
        .Field("assetPath", &ResourcesLoadedRes::assetPath)
        .Field("assetName", &ResourcesLoadedRes::assetName);
}

std::string ResourcesLoadedRes::resourcesLoadPath() const { return ResourcesLoadedInlineRes::ResourcesLoadPathOf(assetPath); }

std::shared_ptr<ResourcesLoadedRes::LoadVars> ResourcesLoadedRes::getLoadVars() {
    auto& dict = *loadVarsDict;
    auto it = dict.find(GetInstanceID());
    if (it != dict.end()) return it->second;
    return dict.emplace(GetInstanceID(), std::make_shared<LoadVars>()).first->second;
}

engine::Routine ResourcesLoadedRes::loadRes() {
    std::shared_ptr<LoadVars> vars = getLoadVars();
    const std::string path = assetPath.value_or("");
    const std::string loadPath = resourcesLoadPath();
    const engine::Type* kind = resType();
    // One attempt is made per component: the flag is set before loading, so a second loadRes ends
    // at once, after a failure too.
    if (vars->loadTried) co_return;
    vars->loadTried = true;
    vars->loadSuccess = false;
    vars->resourcesLoadPath = loadPath;
    // Stricter than the inline form: an empty path, or one outside the resources folder, is logged
    // as an error and loadSuccess stays false.
    if (loadPath.empty()) {
        engine::Log::Error("Resoures.Load " + path + " failed, bad resourcesLoadPath");
    } else if (engine::Resources::Load(loadPath, kind)) {
        vars->loadSuccess = true;
    } else {
        engine::Log::Error("Resoures.Load " + loadPath + " failed, resource not found");
    }
}
