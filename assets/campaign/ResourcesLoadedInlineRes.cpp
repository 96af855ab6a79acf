/*
 * Checks that assets named by path exist in the application's resources and hands them out on
 * request. ResourcesLoadPathOf turns the project path into the one the resources take, and
 * getLoadVars finds the record shared by that path. Either loadRes or GetResLoadedAs may come
 * first: whichever finds loadTried unset makes the attempt and writes the outcome, which later
 * calls on the path read.
 */
#include "assets/campaign/ResourcesLoadedInlineRes.h"

#include <cctype>

#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(ResourcesLoadedInlineRes)

engine::Static<std::unordered_map<std::string, std::shared_ptr<ResourcesLoadedInlineRes::LoadVars>>>
    ResourcesLoadedInlineRes::loadVarsDict;

void ResourcesLoadedInlineRes::Reflect(engine::TypeBuilder<ResourcesLoadedInlineRes>& type) {
    type.Implements<IStoreAssetPath>()
        .Field("assetPath", &ResourcesLoadedInlineRes::assetPath)
        .Field("assetName", &ResourcesLoadedInlineRes::assetName);
}

std::string ResourcesLoadedInlineRes::ResourcesLoadPathOf(const engine::Text& assetPath) {
    static const std::string prefix = "Assets/Resources/";
    const std::string path = assetPath.value_or("");
    if (path.size() < prefix.size()) return {};
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return {};
    std::string rest = path.substr(prefix.size());
    // Only the last extension goes: "Assets/Resources/Icons/sword.v2.png" gives "Icons/sword.v2".
    const size_t dot = rest.rfind('.');
    return dot == std::string::npos ? rest : rest.substr(0, dot);
}

std::shared_ptr<ResourcesLoadedInlineRes::LoadVars> ResourcesLoadedInlineRes::getLoadVars() {
    auto& dict = *loadVarsDict;
    // The key is the path as written, so spellings that differ only in case get separate records;
    // an absent path shares the record of "".
    const std::string key = assetPath.value_or("");
    auto it = dict.find(key);
    if (it != dict.end()) return it->second;
    return dict.emplace(key, std::make_shared<LoadVars>()).first->second;
}

engine::Routine ResourcesLoadedInlineRes::loadRes() {
    // The routine ends in its first step. It takes what it needs by value:
    // a record is held by value inside a definition and may move.
    return CheckOnce(getLoadVars(), resObjectRef() != nullptr, assetPath.value_or(""), resourcesLoadPath(), resType());
}

engine::Routine ResourcesLoadedInlineRes::CheckOnce(std::shared_ptr<LoadVars> vars, bool hasDirect, std::string path,
                                                    std::string loadPath, const engine::Type* kind) {
    // The flag is set before the outcome is known and never cleared here, so a failed check is not
    // repeated by any reference to this path.
    if (vars->loadTried) co_return;
    vars->loadTried = true;
    if (hasDirect) {
        vars->loadSuccess = true;
        co_return;
    }
    vars->loadSuccess = false;
    vars->resourcesLoadPath = loadPath;
    if (loadPath.empty()) {
        if (!path.empty()) engine::Log::Warning("Resoures.Load " + path + " failed, bad resourcesLoadPath");
        vars->loadSuccess = true;
    } else if (engine::Resources::Load(loadPath, kind)) {
        vars->loadSuccess = true;
    } else {
        engine::Log::Error("Resoures.Load " + loadPath + " failed, resource not found");
    }
}

bool ResourcesLoadedInlineRes::isLoadResSuccess() { return getLoadVars()->loadSuccess; }

// A direct object needs no check, so it counts as finished before loadRes has run.
bool ResourcesLoadedInlineRes::isLoadResFinish() { return resObjectRef() || getLoadVars()->loadTried; }

engine::Object* ResourcesLoadedInlineRes::GetResLoadedAs(const engine::Type* kind) {
    if (engine::Object* direct = resObjectRef()) return direct;
    if (!assetPath || assetPath->empty()) return nullptr;
    std::shared_ptr<LoadVars> vars = getLoadVars();
    if (!vars->loadTried) {
        vars->loadTried = true;
        vars->loadSuccess = false;
        vars->resourcesLoadPath = resourcesLoadPath();
        if (vars->resourcesLoadPath.empty()) return nullptr;
        engine::Object* o = engine::Resources::Load(vars->resourcesLoadPath, kind);
        if (o) vars->loadSuccess = true;
        return o;
    }
    // A recorded failure returns without asking the resources again. The record holds no object,
    // so after a success each call loads by path for its own kind.
    if (!vars->loadSuccess || vars->resourcesLoadPath.empty()) return nullptr;
    return engine::Resources::Load(vars->resourcesLoadPath, kind);
}
