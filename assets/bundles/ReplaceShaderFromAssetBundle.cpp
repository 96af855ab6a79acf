/*
 * Replaces the shader of materials with the one engine::Shader::Find returns for the same name.
 * Game objects, bundles, single assets and scenes are each broken down to their materials, and
 * every path ends in ReplaceMaterialShader, which makes the swap on the material it is given.
 * Names of replaced shaders gather in one static set shared by all instances. A coroutine covers
 * scene changes by noting the scenes still loading and exploring them a frame later.
 */
#include "assets/bundles/ReplaceShaderFromAssetBundle.h"

#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"

BD_REGISTER_TYPE(Zestrun::ReplaceShaderFromAssetBundle)

namespace Zestrun {

namespace {
engine::Static<std::set<std::string>> s_Report;  // shaders replaced under a report name

// A negative build index marks a scene as coming from a bundle; index 0 and up do not count.
bool FromBundle(const engine::Scene& scene) { return scene.buildIndex() < 0; }
}  // namespace

void ReplaceShaderFromAssetBundle::Reflect(engine::TypeBuilder<ReplaceShaderFromAssetBundle>& type) {
    type.Base<engine::Component>()
        .Field("dontExploreChildComponents", &ReplaceShaderFromAssetBundle::dontExploreChildComponents)
        .Field("targetMaterials", &ReplaceShaderFromAssetBundle::targetMaterials);
}

const std::set<std::string>& ReplaceShaderFromAssetBundle::shaderReplacmentReport() { return *s_Report; }

// The set receives the shader's name, not reportName, which only switches the recording on: an
// empty one swaps without a record. A name is recorded even if the material already held the
// shader found, since the two are not compared.
void ReplaceShaderFromAssetBundle::ReplaceMaterialShader(engine::Material* material, const std::string& reportName) {
    if (!material || !material->shader()) return;
    const std::string name = material->shader()->GetName();
    engine::Shader* local = engine::Shader::Find(name);
    if (!local) return;  // no shader of that name here: the material keeps its own
    if (!reportName.empty()) s_Report->insert(name);
    material->SetShader(local);
}

void ReplaceShaderFromAssetBundle::ExploreRendererShader(engine::Renderer* renderer, const std::string& reportName) {
    if (!renderer) return;
    for (engine::Material* m : renderer->sharedMaterials())
        if (m && m->shader()) ReplaceMaterialShader(m, reportName);
}

void ReplaceShaderFromAssetBundle::ExploreUIGraphicShader(engine::Graphic* graphic, const std::string& reportName) {
    if (!graphic) return;
    engine::Material* material = graphic->material();
    // A graphic can hold two materials, its current one and its default; the default is handled
    // separately only when it is a different object.
    if (material) ReplaceMaterialShader(material, reportName);
    engine::Material* fallback = graphic->defaultMaterial();
    if (fallback && fallback != material) ReplaceMaterialShader(fallback, reportName);
}

void ReplaceShaderFromAssetBundle::ExploreGameObjectShader(engine::GameObject* object, bool recursive,
                                                           const std::string& reportName) {
    if (!object) return;
    if (recursive) {
        for (engine::Renderer* r : object->GetComponentsInChildren<engine::Renderer>(true))
            ExploreRendererShader(r, reportName);
        for (engine::Graphic* g : object->GetComponentsInChildren<engine::Graphic>(true))
            ExploreUIGraphicShader(g, reportName);
        return;
    }
    // Without recursion one renderer and one graphic of the object itself are looked at. Either
    // may be absent, which the called methods accept as null.
    ExploreRendererShader(object->GetComponent<engine::Renderer>(), reportName);
    ExploreUIGraphicShader(object->GetComponent<engine::Graphic>(), reportName);
}

void ReplaceShaderFromAssetBundle::ExploreAssetBundle(engine::AssetBundle* bundle, const std::string& reportName) {
    if (!bundle) return;
    // Loading by the material kind builds every file that holds a material
    // and hands out exactly the materials among the bundle's assets.
    for (engine::Object* o : bundle->LoadAllAssets(engine::TypeOf<engine::Material>()))
        if (auto* m = dynamic_cast<engine::Material*>(o); m && m->shader()) ReplaceMaterialShader(m, reportName);
}

// A component stands for its whole game object, so the object's other components and its children
// are explored too. Null and other kinds of asset match no cast and are left alone.
void ReplaceShaderFromAssetBundle::ExploreAssetShader(engine::Object* asset, const std::string& reportName) {
    if (auto* m = dynamic_cast<engine::Material*>(asset)) ReplaceMaterialShader(m, reportName);
    else if (auto* go = dynamic_cast<engine::GameObject*>(asset)) ExploreGameObjectShader(go, true, reportName);
    else if (auto* c = dynamic_cast<engine::Component*>(asset)) ExploreGameObjectShader(c->gameObject(), true, reportName);
}

// Returns names instead of scenes, so that ExploreSceneShader looks each scene up afresh once the
// caller has waited.
std::vector<std::string> ReplaceShaderFromAssetBundle::ScanLoadingScenes() {
    std::vector<std::string> names;
    for (const engine::Scene& s : engine::SceneManager::GetKnownScenes())
        if (s.IsValid() && FromBundle(s) && !s.isLoaded()) names.push_back(s.name());
    return names;
}

void ReplaceShaderFromAssetBundle::ExploreSceneShader(const std::string& sceneName) {
    for (const engine::Scene& s : engine::SceneManager::GetKnownScenes()) {
        // A scene that is not loaded is passed over without an error, as its name may come from a
        // list made before loading ended.
        if (!s.IsValid() || !s.isLoaded() || s.name() != sceneName) continue;
        for (engine::GameObject* root : s.GetRootGameObjects()) ExploreGameObjectShader(root, true, s.name());
        return;
    }
}

// No list and an empty list differ: nullopt explores every loaded bundle scene, while an empty
// list explores nothing. Named scenes are not tested for coming from a bundle.
void ReplaceShaderFromAssetBundle::ExploreScenesShader(const std::optional<std::vector<std::string>>& sceneNames) {
    if (sceneNames) {
        for (const std::string& name : *sceneNames) ExploreSceneShader(name);
        return;
    }
    std::vector<std::string> names;
    for (const engine::Scene& s : engine::SceneManager::GetKnownScenes())
        if (s.IsValid() && s.isLoaded() && FromBundle(s)) names.push_back(s.name());
    for (const std::string& name : names) ExploreSceneShader(name);
}

// The scan must run before the wait, because a scene that finishes loading during that frame would
// no longer show up as loading. If it found "Town", only Town is explored afterwards; if it found
// nothing, nullopt is passed to cover all loaded bundle scenes.
engine::Routine ReplaceShaderFromAssetBundle::DetectChangeSceneRoutine() {
    std::vector<std::string> loading = ScanLoadingScenes();
    co_yield engine::WaitNextFrame{};
    if (loading.empty()) ExploreScenesShader(std::nullopt);
    else ExploreScenesShader(loading);
}

// The object's own name serves as the report name, so these swaps are recorded unless that name is
// empty.
void ReplaceShaderFromAssetBundle::OnStarted() {
    ExploreGameObjectShader(gameObject(), !dontExploreChildComponents, gameObject()->GetName());
}

}  // namespace Zestrun
