#pragma once
// Zestrun::ReplaceShaderFromAssetBundle — re-binds materials that came out
// of asset bundles to the application's own shaders.
//
// A bundle's materials refer to the copies of their shaders that were built
// into the bundle. Each treated material looks up the application's shader
// of the same name (engine::Shader::Find) and, when there is one, switches
// to it; a name with no local shader leaves the material as it was.
// Materials are changed in place, so every holder of a treated material
// sees the new shader.
//
// Placed on an object of a scene or template, the component treats its
// own object before its first frame and, unless dontExploreChildComponents
// is set, every descendant, inactive ones included. The static operations
// treat one material, renderer, UI graphic, object, loaded asset, a whole
// bundle, or the loaded scenes that come from bundles.
//
// shaderReplacmentReport collects the names of the shaders replaced while
// a report name was given. It is class-wide state of one Application: it
// starts empty with each and is only added to.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/render/Material.h"

namespace engine {
class AssetBundle;
class GameObject;
class Graphic;
class Object;
class Renderer;
}  // namespace engine

namespace Zestrun {

class ReplaceShaderFromAssetBundle : public engine::Component {
    BD_REFLECT_OBJECT(ReplaceShaderFromAssetBundle)
public:
    bool dontExploreChildComponents = false;                 // treat only this object, not its children
    std::vector<engine::Ref<engine::Material>> targetMaterials;  // authored list; the replacement does not read it

    // The names of the shaders replaced while a report name was given.
    static const std::set<std::string>& shaderReplacmentReport();

    // Switches the material to the application's shader of its shader's
    // name; none, a material without shader, or a name without local shader
    // changes nothing.
    static void ReplaceMaterialShader(engine::Material* material, const std::string& reportName);
    // Each of the renderer's shared materials, in slot order.
    static void ExploreRendererShader(engine::Renderer* renderer, const std::string& reportName);
    // The graphic's material, then its default material when that is
    // another one.
    static void ExploreUIGraphicShader(engine::Graphic* graphic, const std::string& reportName);
    // Recursive: every renderer of the object and its descendants (inactive
    // ones too), then every UI graphic of the same set. Otherwise the
    // object's own renderer and UI graphic.
    static void ExploreGameObjectShader(engine::GameObject* object, bool recursive, const std::string& reportName);
    // Loads every asset of the bundle and treats each material with a shader.
    static void ExploreAssetBundle(engine::AssetBundle* bundle, const std::string& reportName);
    // A material, an object (recursively), a component (its object,
    // recursively); anything else is left alone.
    static void ExploreAssetShader(engine::Object* asset, const std::string& reportName);
    // The names of the known scenes that are valid, come from a bundle (no
    // build index) and are not loaded yet.
    static std::vector<std::string> ScanLoadingScenes();
    // The roots of the loaded scene of that name, recursively, reported
    // under the scene's name; nothing when there is no such loaded scene.
    static void ExploreSceneShader(const std::string& sceneName);
    // Each named scene; without names, every valid loaded scene that comes
    // from a bundle.
    static void ExploreScenesShader(const std::optional<std::vector<std::string>>& sceneNames);
    // Scans the loading bundle scenes, waits one frame, then treats those
    // scanned (or, when there were none, every loaded bundle scene).
    static engine::Routine DetectChangeSceneRoutine();

    void OnStarted() override;
};

}  // namespace Zestrun
