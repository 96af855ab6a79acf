/*
 * Implements two scene references that record only whether a load found the scene, since there is
 * no scene object to keep. The bundle path compares the reference's assetPath with the scene paths
 * the bundle lists and sets resLoaded in the load record when one matches. That flag is the whole
 * result, and clearResLoaded resets it. The scene loads at the end of each class go straight to
 * SceneManager with assetName and read neither the record nor the path, so the caller must have
 * loaded the reference first.
 */
#include "assets/arena/DynLoadedScene.h"

#include <algorithm>

#include "assets/arena/DynLoadedCommon.h"
#include "engine/core/scene/SceneManager.h"

BD_REGISTER_TYPE(Zestrun::DynLoadedScene)
BD_REGISTER_TYPE(Zestrun::DynLoadedInlineScene)

namespace Zestrun {
namespace {

// The bundle holds a scene of exactly this project path.
bool HoldsScene(engine::AssetBundle* bundle, const std::string& assetPath) {
    if (!bundle) return false;
    const std::vector<std::string> paths = bundle->GetAllScenePaths();
    // Whole strings are compared, case included: a listed "Assets/A.scene" does not match an
    // assetPath of "assets/a.scene" or "A.scene".
    return std::find(paths.begin(), paths.end(), assetPath) != paths.end();
}

}  // namespace

void DynLoadedScene::Reflect(engine::TypeBuilder<DynLoadedScene>& type) {
    type.Base<DynLoadedRes>().Field("resRef", &DynLoadedScene::resRef);
}

// The object is ignored, even a null one, because calling this already means that the source was
// found.
bool DynLoadedScene::setResLoaded(engine::Object*, bool) {
    getLoadVars().resLoaded = true;
    return true;
}

bool DynLoadedScene::setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string&) {
    // A miss returns before the record is touched, so resLoaded keeps the value it had.
    if (!HoldsScene(loadedAssetBundle, assetPath)) return false;
    getLoadVars().resLoaded = true;
    return true;
}

engine::Routine DynLoadedScene::setResLoadedFromAssetBundleAsync(engine::AssetBundle* loadedAssetBundle,
                                                                 const std::string& assetBundleUrl,
                                                                 std::function<void(bool)> finishAction) {
    // Done at its first step, without waiting.
    const bool found = setResLoadedFromAssetBundle(loadedAssetBundle, assetBundleUrl);
    // The callback may be empty; otherwise it hears the result once, for a miss as well as a hit.
    if (finishAction) finishAction(found);
    co_return;
}

bool DynLoadedScene::setResLoadedFromResources(const std::string& resPath) {
    std::vector<engine::Object*> found = dynloaded::LoadAllFromResources(resPath, dynloaded::kAnyObject);
    if (found.empty()) return false;
    // Finding anything at resPath is enough; front() only fills the parameter, which setResLoaded
    // ignores.
    return setResLoaded(found.front(), false);
}

void DynLoadedScene::LoadScene() { engine::SceneManager::LoadScene(assetName); }
void DynLoadedScene::LoadSceneAdditive() { engine::SceneManager::LoadScene(assetName, engine::LoadSceneMode::Additive); }
std::shared_ptr<engine::SceneLoadOperation> DynLoadedScene::LoadSceneAsync() {
    return engine::SceneManager::LoadSceneAsync(assetName);
}
std::shared_ptr<engine::SceneLoadOperation> DynLoadedScene::LoadSceneAdditiveAsync() {
    return engine::SceneManager::LoadSceneAsync(assetName, engine::LoadSceneMode::Additive);
}

void DynLoadedInlineScene::Reflect(engine::TypeBuilder<DynLoadedInlineScene>& type) {
    type.Base<DynLoadedInlineRes>().Field("resRef", &DynLoadedInlineScene::resRef);
}

bool DynLoadedInlineScene::setResLoaded(engine::Object*, bool) {
    getLoadVars().resLoaded = true;
    return true;
}

bool DynLoadedInlineScene::setResLoadedFromAssetBundle(engine::AssetBundle* loadedAssetBundle, const std::string&) {
    if (!HoldsScene(loadedAssetBundle, assetPath)) return false;
    getLoadVars().resLoaded = true;
    return true;
}

void DynLoadedInlineScene::LoadScene() { engine::SceneManager::LoadScene(assetName); }
void DynLoadedInlineScene::LoadSceneAdditive() {
    engine::SceneManager::LoadScene(assetName, engine::LoadSceneMode::Additive);
}
std::shared_ptr<engine::SceneLoadOperation> DynLoadedInlineScene::LoadSceneAsync() {
    return engine::SceneManager::LoadSceneAsync(assetName);
}
std::shared_ptr<engine::SceneLoadOperation> DynLoadedInlineScene::LoadSceneAdditiveAsync() {
    return engine::SceneManager::LoadSceneAsync(assetName, engine::LoadSceneMode::Additive);
}

}  // namespace Zestrun
