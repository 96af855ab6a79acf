#pragma once
// What the component form (DynLoadedRes) and the plain form
// (DynLoadedInlineRes) of the arena references do alike: path forms, the
// name test, the resources road, the bundle takes and the child search.
// Templates over the reference class, so that each form keeps its own
// single base chain.

#include <string>
#include <string_view>
#include <vector>

#include "assets/arena/StoreAssetPathLoader.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

namespace Zestrun::dynloaded {

inline constexpr std::string_view kResourcesPrefix = "Assets/Resources/";

// The path lies under "Assets/Resources/", exact case.
bool UnderResourcesExact(const std::string& assetPath);
// The prefix cut ignoring case, then the extension (a "." after the last "/").
std::string ResourcesLoadPath(const std::string& assetPath);
// The file name without folder and extension.
std::string AssetNameInAssetBundle(const std::string& assetPath);
// An empty wanted name takes any object; otherwise the names match exactly.
bool AssetNameSatisfy(const std::string& assetName, const engine::Object* object);
// The "any object" kind (asset or template) is written as no type: the
// registry has no type above both.
inline constexpr const engine::Type* kAnyObject = nullptr;
// Every object of the kind at a resources path; any object takes the
// file's assets, or else its template.
std::vector<engine::Object*> LoadAllFromResources(const std::string& path, const engine::Type* kind);
// A bundle's LoadAsset and LoadAssetWithSubAssets, also for any object.
engine::Object* LoadFromBundle(engine::AssetBundle& bundle, const std::string& name, const engine::Type* kind);
std::vector<engine::Object*> LoadWithSubAssetsFromBundle(engine::AssetBundle& bundle, const std::string& name,
                                                         const engine::Type* kind);
// A destroyed object counts as absent.
inline engine::Object* Live(engine::Object* object) { return object && object->IsAlive() ? object : nullptr; }

// The resources road of loadRes: synchronous, inside the call.
template <class R>
void LoadFromResources(R& reference) {
    auto& loadVars = StoreAssetPathLoader::getLoadVars(reference);
    if (loadVars.loadResStep == StoreAssetPathLoader::INIT_STEP) {
        ++loadVars.loadRefCount;
        if (reference.setResLoadedFromResources(reference.resourcesLoadPath())) {
            StoreAssetPathLoader::SetStep(reference, loadVars, StoreAssetPathLoader::SUCCESS_DYNAMIC);
            reference.onLoadResSuccess();
        } else {
            StoreAssetPathLoader::SetStep(reference, loadVars, StoreAssetPathLoader::FAIL_STEP);
            StoreAssetPathLoader::loadResErrorFlag() = true;
        }
    } else if (reference.isLoadResSuccess()) {
        reference.addLoadResRefCount();
        reference.onLoadResSuccess();
    } else {
        // A failed asset is neither retried nor flagged again.
        ++loadVars.loadRefCount;
    }
}

template <class R>
bool SetResLoadedFromResources(R& reference, const std::string& resPath) {
    for (engine::Object* object : LoadAllFromResources(resPath, reference.assetPathType()))
        if (reference.assetNameSatisfy(object) && reference.setResLoaded(object, false)) return true;
    return false;
}

template <class R>
bool SetResLoadedFromAssetBundle(R& reference, engine::AssetBundle* bundle) {
    if (!bundle) return false;
    const std::string name = reference.assetNameInAssetBundle();
    engine::Object* asset = LoadFromBundle(*bundle, name, reference.assetPathType());
    if (asset && reference.assetNameSatisfy(asset) && reference.setResLoaded(asset, true)) return true;
    for (engine::Object* object : LoadWithSubAssetsFromBundle(*bundle, name, reference.assetPathType()))
        if (reference.assetNameSatisfy(object) && reference.setResLoaded(object, false)) return true;
    return false;
}

// The background form: the same outcome, loading over frames; a cancel
// through the shared record reports false.
template <class R>
engine::Routine SetResLoadedFromAssetBundleAsync(R& reference, engine::AssetBundle* bundle,
                                                 std::function<void(bool)> finishAction) {
    auto finish = [&finishAction](bool ok) {
        if (finishAction) finishAction(ok);
    };
    auto cancelled = std::make_shared<bool>(false);
    StoreAssetPathLoader::getLoadVars(reference).cancelLoadEvent() +=
        engine::Event<>::Handler([cancelled] { *cancelled = true; });
    const engine::Ref<engine::Object> held(bundle);
    if (!bundle) {
        finish(false);
        co_return;
    }
    const std::string name = reference.assetNameInAssetBundle();
    const engine::Type* kind = reference.assetPathType();
    // Any object is asked as an asset in the background; a template is
    // then found by the synchronous load below.
    auto request = bundle->LoadAssetAsync(name, kind ? kind : engine::TypeOf<engine::Asset>());
    co_yield request;
    if (*cancelled || !held.Get()) {
        finish(false);
        co_return;
    }
    engine::Object* asset = request->asset() ? request->asset() : LoadFromBundle(*bundle, name, kind);
    if (asset && reference.assetNameSatisfy(asset) && reference.setResLoaded(asset, true)) {
        finish(true);
        co_return;
    }
    auto all = bundle->LoadAssetWithSubAssetsAsync(name, kind ? kind : engine::TypeOf<engine::Asset>());
    co_yield all;
    if (*cancelled || !held.Get()) {
        finish(false);
        co_return;
    }
    std::vector<engine::Object*> list = all->allAssets();
    if (list.empty()) list = LoadWithSubAssetsFromBundle(*bundle, name, kind);
    for (engine::Object* object : list)
        if (reference.assetNameSatisfy(object) && reference.setResLoaded(object, false)) {
            finish(true);
            co_return;
        }
    finish(false);
}

// The child search: the object itself, then the direct children of its
// node in order (one level only).
template <class R>
bool SetResLoadedRecur(R& reference, engine::Object* resDynLoaded) {
    resDynLoaded = Live(resDynLoaded);
    if (reference.assetNameSatisfy(resDynLoaded) && reference.setResLoaded(resDynLoaded, false)) return true;
    engine::Transform* node = nullptr;
    if (auto* go = dynamic_cast<engine::GameObject*>(resDynLoaded))
        node = go->transform();
    else if (auto* c = dynamic_cast<engine::Component*>(resDynLoaded))
        node = c->gameObject() ? c->gameObject()->transform() : nullptr;
    if (!node) return false;
    for (size_t i = 0; i < node->childCount(); ++i) {
        engine::Transform* child = node->GetChild(i);
        if (!child || !child->IsAlive()) continue;
        engine::GameObject* childObject = child->gameObject();
        if (reference.assetNameSatisfy(childObject) && reference.setResLoaded(childObject, false)) return true;
    }
    return false;
}

// setResLoaded of the component kinds: the wanted component of the given
// component's or object's object. Stored is the record's kind (a skinned
// renderer for that reference, though its T is the renderer).
template <class Stored, class R, class Store>
bool SetComponentLoaded(R& reference, engine::Object* resDynLoaded, bool findChildren, Store&& store) {
    if (findChildren) return SetResLoadedRecur(reference, resDynLoaded);
    resDynLoaded = Live(resDynLoaded);
    if (!resDynLoaded) {
        store(nullptr);
        return true;
    }
    if (auto* wanted = dynamic_cast<Stored*>(resDynLoaded)) {
        store(wanted);
        return true;
    }
    engine::GameObject* go = dynamic_cast<engine::GameObject*>(resDynLoaded);
    if (!go)
        if (auto* c = dynamic_cast<engine::Component*>(resDynLoaded)) go = c->gameObject();
    if (!go) return false;
    store(go->GetComponent<Stored>());
    return true;
}

// setResLoaded of the plain asset kinds.
template <class T, class Store>
bool SetAssetLoaded(engine::Object* resDynLoaded, Store&& store) {
    resDynLoaded = Live(resDynLoaded);
    if (!resDynLoaded) {
        store(nullptr);
        return true;
    }
    if (auto* wanted = dynamic_cast<T*>(resDynLoaded)) {
        store(wanted);
        return true;
    }
    return false;
}

}  // namespace Zestrun::dynloaded
