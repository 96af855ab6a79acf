#pragma once
// Zestrun::DynLoadedScene and Zestrun::DynLoadedInlineScene — references to
// a scene that may come in a bundle.
//
// Loading one does not open the scene: it makes sure the bundle holding the
// scene (matched by exact project path) is loaded and counted, and marks the
// reference loaded. The holder then opens the scene by assetName with one
// of the four scene loads, which look at no load state, and frees the
// reference when the bundle is no longer needed. getObjectLoaded is always
// none; success is read from isLoadResSuccess.

#include <memory>
#include <typeindex>

#include "assets/arena/DynLoadedInlineRes.h"
#include "assets/arena/DynLoadedRes.h"
#include "engine/content/assets/Asset.h"
#include "engine/core/scene/SceneLoadOperation.h"

namespace Zestrun {

class DynLoadedScene : public DynLoadedRes {
    BD_REFLECT_OBJECT(DynLoadedScene)
public:
    class LoadVars : public DynLoadedRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return nullptr; }
        bool resLoaded = false;  // a load found the scene
    };

    engine::Ref<engine::Asset> resRef;  // the direct object that makes the reference restored

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<engine::Asset>(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    LoadVars& getLoadVars() { return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*this)); }
    bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) override;
    bool setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string& assetBundleUrl) override;
    engine::Routine setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                     const std::string& assetBundleUrl,
                                                     std::function<void(bool)> finishAction) override;
    bool setResLoadedFromResources(const std::string& resPath) override;
    engine::Object* getObjectLoaded() const override { return nullptr; }
    void clearResLoaded() override { getLoadVars().resLoaded = false; }

    void LoadScene();
    void LoadSceneAdditive();
    std::shared_ptr<engine::SceneLoadOperation> LoadSceneAsync();
    std::shared_ptr<engine::SceneLoadOperation> LoadSceneAdditiveAsync();
};

class DynLoadedInlineScene : public DynLoadedInlineRes {
    BD_REFLECT_RECORD(DynLoadedInlineScene)
public:
    class LoadVars : public DynLoadedInlineRes::LoadVars {
    public:
        engine::Object* resObjectLoaded() const override { return nullptr; }
        bool resLoaded = false;  // a load found the scene
    };

    engine::Ref<engine::Asset> resRef;  // the direct object that makes the reference restored

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    const engine::Type* resType() const override { return engine::TypeOf<engine::Asset>(); }
    std::type_index loadVarsType() const override { return typeid(LoadVars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<LoadVars>(); }
    LoadVars& getLoadVars() { return static_cast<LoadVars&>(StoreAssetPathLoader::getLoadVars(*this)); }
    bool setResLoaded(engine::Object* resDynLoaded, bool findChildren) override;
    bool setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string& assetBundleUrl) override;
    engine::Object* getObjectLoaded() const override { return nullptr; }
    void clearResLoaded() override { getLoadVars().resLoaded = false; }

    void LoadScene();
    void LoadSceneAdditive();
    std::shared_ptr<engine::SceneLoadOperation> LoadSceneAsync();
    std::shared_ptr<engine::SceneLoadOperation> LoadSceneAdditiveAsync();
};

}  // namespace Zestrun
