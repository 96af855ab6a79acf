/*
 * Supplies a texture from a direct reference or, when none is set, from a Resources path. The
 * first path attempt is recorded in the component's shared LoadVars, which keep the path and
 * outcome but not the texture, so later calls load by path again or give up at once.
 */
#include "assets/campaign/ResourcesLoadedTexture2D.h"

#include "engine/content/Resources.h"
#include "engine/core/errors/Exceptions.h"

BD_REGISTER_TYPE(ResourcesLoadedTexture2D)

void ResourcesLoadedTexture2D::Reflect(engine::TypeBuilder<ResourcesLoadedTexture2D>& type) {
    type.Base<ResourcesLoadedRes>().Field("resRef", &ResourcesLoadedTexture2D::resRef);
}

void ResourcesLoadedTexture2D::setResObjectRef(engine::Object* object) {
    auto* texture = dynamic_cast<engine::Texture2D*>(object);
    // Thrown before the assignment, so a wrong type leaves resRef unchanged; null passes and
    // clears it.
    if (object && !texture) throw InvalidCastException("a texture reference cannot hold '" + object->GetName() + "'");
    resRef = texture;
}

engine::Texture2D* ResourcesLoadedTexture2D::getResLoaded() {
    if (resRef) return resRef.Get();
    std::shared_ptr<LoadVars> vars = getLoadVars();
    if (!vars->loadTried) {
        // Marked before the path is checked, so an empty path also uses up the first try.
        vars->loadTried = true;
        vars->loadSuccess = false;
        vars->resourcesLoadPath = resourcesLoadPath();
        if (vars->resourcesLoadPath.empty()) return nullptr;
        auto* t = engine::Resources::Load<engine::Texture2D>(vars->resourcesLoadPath);
        if (t) vars->loadSuccess = true;
        return t;
    }
    if (!vars->loadSuccess || vars->resourcesLoadPath.empty()) return nullptr;
    return engine::Resources::Load<engine::Texture2D>(vars->resourcesLoadPath);
}
