/*
 * Answers whether a small asset exists under the resources folder and fetches it on request. Both
 * forms turn the project path into a resources path, try it once and keep the outcome in a table,
 * keyed by asset path for plain references and by instance id for components. loadRes and the
 * getters share that record, so whichever runs first settles the outcome for the other. The record
 * holds no object, so a getter without a direct object asks the resources again each time.
 */
#include "assets/arena/ResourcesLoadedRes.h"

#include <cctype>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"

// The two base forms are abstract and have no line here; a new concrete form needs its own.
BD_REGISTER_TYPE(Zestrun::ResourcesLoadedInlineGameObject)
BD_REGISTER_TYPE(Zestrun::ResourcesLoadedInlineSprite)
BD_REGISTER_TYPE(Zestrun::ResourcesLoadedInlineTexture2D)
BD_REGISTER_TYPE(Zestrun::ResourcesLoadedInlineTexture2DWithUVRect)
BD_REGISTER_TYPE(Zestrun::ResourcesLoadedTexture2D)

namespace Zestrun {
namespace {

engine::Static<std::unordered_map<std::string, ResourcesLoadedLoadVars>> s_InlineRecords;
engine::Static<std::unordered_map<int32_t, ResourcesLoadedLoadVars>> s_ComponentRecords;

constexpr std::string_view kPrefix = "Assets/Resources/";

void RefuseWrongType(const engine::Type* wanted) {
    throw ::InvalidCastException("the object is not a " + wanted->FullName());
}

}  // namespace

// "assets/resources/Icons/Sword.png" becomes "Icons/Sword". A path shorter than the prefix is
// turned away before the loop, which indexes it up to the prefix length. The casts to unsigned
// char are needed because tolower is undefined for negative char values.
std::string resourcesloaded::ResourcesLoadPath(const std::string& assetPath) {
    if (assetPath.size() < kPrefix.size()) return {};
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(assetPath[i])) != std::tolower(static_cast<unsigned char>(kPrefix[i])))
            return {};
    std::string rest = assetPath.substr(kPrefix.size());
    if (const size_t dot = rest.rfind('.'); dot != std::string::npos) rest.resize(dot);
    return rest;
}

// A path that IsResourcePath refuses gives null without reaching Resources::Load.
engine::Object* resourcesloaded::Load(const std::string& path, const engine::Type* kind) {
    if (!engine::AssetStore::IsResourcePath(path)) return nullptr;
    return engine::Resources::Load(path, kind);
}

// --- plain form ---------------------------------------------------------------

void ResourcesLoadedInlineRes::Reflect(engine::TypeBuilder<ResourcesLoadedInlineRes>& type) {
    type.Field("assetPath", &ResourcesLoadedInlineRes::assetPath).Field("assetName", &ResourcesLoadedInlineRes::assetName);
}

std::unordered_map<std::string, ResourcesLoadedLoadVars>& ResourcesLoadedInlineRes::loadVarsDict() {
    return *s_InlineRecords;
}

// The first question about a path creates a blank record, even from a const query. References into
// an unordered_map survive later insertions, so callers may hold the result while other paths are
// added, but not across an erase of the entry.
ResourcesLoadedLoadVars& ResourcesLoadedInlineRes::getLoadVars() const { return (*s_InlineRecords)[assetPath]; }

// A live direct object counts as finished before any attempt was made.
bool ResourcesLoadedInlineRes::isLoadResFinish() const {
    if (engine::Object* o = resObjectRef(); o && o->IsAlive()) return true;
    return getLoadVars().loadTried;
}

// There is no co_yield here, so the whole check runs within the first step. loadTried is set
// before the outcome is known and is not lowered again, so a missing asset is looked up once and
// stays unsuccessful.
engine::Routine ResourcesLoadedInlineRes::loadRes() {
    LoadVars& v = getLoadVars();
    if (v.loadTried) co_return;
    v.loadTried = true;
    if (engine::Object* o = resObjectRef(); o && o->IsAlive()) {
        v.loadSuccess = true;
        co_return;
    }
    v.loadSuccess = false;
    v.resourcesLoadPath = resourcesLoadPath();
    // An empty reference, and a path outside the resources, count as loaded
    // and give no object.
    if (v.resourcesLoadPath.empty()) {
        v.loadSuccess = true;
        co_return;
    }
    v.loadSuccess = resourcesloaded::Load(v.resourcesLoadPath, resType()) != nullptr;
}

// A live direct object wins and leaves the record untouched. Otherwise the first call makes the
// attempt itself and marks it as tried, after which loadRes returns at once and keeps this
// outcome.
engine::Object* ResourcesLoadedInlineRes::LoadOnDemand() const {
    if (engine::Object* o = resObjectRef(); o && o->IsAlive()) return o;
    if (assetPath.empty()) return nullptr;
    LoadVars& v = getLoadVars();
    if (!v.loadTried) {
        v.loadTried = true;
        v.loadSuccess = false;
        v.resourcesLoadPath = resourcesLoadPath();
        if (v.resourcesLoadPath.empty()) return nullptr;
        engine::Object* o = resourcesloaded::Load(v.resourcesLoadPath, resType());
        if (o) v.loadSuccess = true;
        return o;
    }
    // A failed attempt ends here without another lookup; after a successful one the object is
    // fetched again by its path.
    if (!v.loadSuccess || v.resourcesLoadPath.empty()) return nullptr;
    return resourcesloaded::Load(v.resourcesLoadPath, resType());
}

template <class T>
void ResourcesLoadedInline<T>::setResObjectRef(engine::Object* object) {
    // Null is accepted and clears the reference. A wrong type throws before resRef is assigned, so
    // the old object stays.
    if (object && !dynamic_cast<T*>(object)) RefuseWrongType(engine::TypeOf<T>());
    resRef = dynamic_cast<T*>(object);
}

// The setter's body is in this source file, so each T in use must be instantiated here or its
// users will not link.
template class ResourcesLoadedInline<engine::GameObject>;
template class ResourcesLoadedInline<engine::Sprite>;

void ResourcesLoadedInlineGameObject::Reflect(engine::TypeBuilder<ResourcesLoadedInlineGameObject>& type) {
    // resRef is declared in the base template, so the address alone would have the base's member
    // pointer type; the typed local converts it to one of this record.
    engine::Ref<engine::GameObject> ResourcesLoadedInlineGameObject::*resRef = &ResourcesLoadedInlineGameObject::resRef;
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", resRef);
}

void ResourcesLoadedInlineSprite::Reflect(engine::TypeBuilder<ResourcesLoadedInlineSprite>& type) {
    engine::Ref<engine::Sprite> ResourcesLoadedInlineSprite::*resRef = &ResourcesLoadedInlineSprite::resRef;
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", resRef);
}

void ResourcesLoadedInlineTexture2D::Reflect(engine::TypeBuilder<ResourcesLoadedInlineTexture2D>& type) {
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", &ResourcesLoadedInlineTexture2D::resRef);
}

void ResourcesLoadedInlineTexture2D::setResObjectRef(engine::Object* object) {
    if (object && !dynamic_cast<engine::Texture2D*>(object)) RefuseWrongType(engine::TypeOf<engine::Texture2D>());
    resRef = dynamic_cast<engine::Texture2D*>(object);
}

void ResourcesLoadedInlineTexture2DWithUVRect::Reflect(
    engine::TypeBuilder<ResourcesLoadedInlineTexture2DWithUVRect>& type) {
    type.Base<ResourcesLoadedInlineTexture2D>().Field("uvRect", &ResourcesLoadedInlineTexture2DWithUVRect::uvRect);
}

// --- component form -----------------------------------------------------------

void ResourcesLoadedRes::Reflect(engine::TypeBuilder<ResourcesLoadedRes>& type) {
    type.Base<engine::Component>()
        .Field("assetPath", &ResourcesLoadedRes::assetPath)
        .Field("assetName", &ResourcesLoadedRes::assetName);
}

std::unordered_map<int32_t, ResourcesLoadedLoadVars>& ResourcesLoadedRes::loadVarsDict() { return *s_ComponentRecords; }

ResourcesLoadedLoadVars& ResourcesLoadedRes::getLoadVars() const { return (*s_ComponentRecords)[GetInstanceID()]; }

// Unlike the plain form, an empty resources path counts as a failure here, and a direct object
// does not spare the lookup.
engine::Routine ResourcesLoadedRes::loadRes() {
    LoadVars& v = getLoadVars();
    if (v.loadTried) co_return;
    v.loadTried = true;
    v.loadSuccess = false;
    v.resourcesLoadPath = resourcesLoadPath();
    if (v.resourcesLoadPath.empty()) co_return;  // unsuccessful, silently
    v.loadSuccess = resourcesloaded::Load(v.resourcesLoadPath, resType()) != nullptr;
}

void ResourcesLoadedTexture2D::Reflect(engine::TypeBuilder<ResourcesLoadedTexture2D>& type) {
    type.Base<ResourcesLoadedRes>().Field("resRef", &ResourcesLoadedTexture2D::resRef);
}

void ResourcesLoadedTexture2D::setResObjectRef(engine::Object* object) {
    if (object && !dynamic_cast<engine::Texture2D*>(object)) RefuseWrongType(engine::TypeOf<engine::Texture2D>());
    resRef = dynamic_cast<engine::Texture2D*>(object);
}

// Follows the same steps as the plain form's LoadOnDemand, on the component's own record.
// Returning the direct object does not mark a try, so a later loadRes still checks the path.
engine::Texture2D* ResourcesLoadedTexture2D::getResLoaded() const {
    if (engine::Texture2D* t = resRef.Get()) return t;
    LoadVars& v = getLoadVars();
    if (!v.loadTried) {
        v.loadTried = true;
        v.loadSuccess = false;
        v.resourcesLoadPath = resourcesLoadPath();
        if (v.resourcesLoadPath.empty()) return nullptr;
        auto* t = dynamic_cast<engine::Texture2D*>(resourcesloaded::Load(v.resourcesLoadPath, resType()));
        // Success is recorded only after the cast, so an asset that is no Texture2D counts as
        // failed.
        if (t) v.loadSuccess = true;
        return t;
    }
    if (!v.loadSuccess || v.resourcesLoadPath.empty()) return nullptr;
    return dynamic_cast<engine::Texture2D*>(resourcesloaded::Load(v.resourcesLoadPath, resType()));
}

}  // namespace Zestrun
