/*
 * Turns asset paths into the names the two loading roads expect, and wraps the resources and
 * bundle loads so that a null kind means "any object". For that kind the loads try assets and fall
 * back to a GameObject, since one typed request cannot cover both.
 */
#include "assets/arena/DynLoadedCommon.h"

#include <cctype>

namespace Zestrun::dynloaded {

bool UnderResourcesExact(const std::string& assetPath) {
    // substr clamps to the length of a shorter path, which then simply compares unequal.
    return std::string_view(assetPath).substr(0, kResourcesPrefix.size()) == kResourcesPrefix;
}

namespace {

bool UnderResourcesIgnoringCase(const std::string& assetPath) {
    if (assetPath.size() < kResourcesPrefix.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which non-ASCII path bytes
    // can be.
    for (size_t i = 0; i < kResourcesPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(assetPath[i])) !=
            std::tolower(static_cast<unsigned char>(kResourcesPrefix[i])))
            return false;
    return true;
}

// Cuts the extension: from the last "." on, when it stands after the last "/".
std::string CutExtension(std::string text) {
    const size_t dot = text.rfind('.');
    const size_t slash = text.rfind('/');
    // In "a.b/c" the dot (1) stands before the slash (3), so nothing is cut; "Icon.v2.png" loses
    // only ".png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) text.resize(dot);
    return text;
}

}  // namespace

std::string ResourcesLoadPath(const std::string& assetPath) {
    // "assets/resources/UI/Icon.png" gives "UI/Icon"; a path outside the prefix keeps its folders.
    std::string rest = UnderResourcesIgnoringCase(assetPath) ? assetPath.substr(kResourcesPrefix.size()) : assetPath;
    return CutExtension(std::move(rest));
}

std::string AssetNameInAssetBundle(const std::string& assetPath) {
    const size_t slash = assetPath.rfind('/');
    return CutExtension(slash == std::string::npos ? assetPath : assetPath.substr(slash + 1));
}

bool AssetNameSatisfy(const std::string& assetName, const engine::Object* object) {
    // An empty wanted name accepts even a null object, so callers must handle null themselves.
    if (assetName.empty()) return true;
    return object && object->GetName() == assetName;
}

std::vector<engine::Object*> LoadAllFromResources(const std::string& path, const engine::Type* kind) {
    // A path the resources folder cannot hold finds nothing (and is not
    // worth an error: the reference then simply fails).
    if (!engine::AssetStore::IsResourcePath(path)) return {};
    if (kind == kAnyObject) {
        // The choice rests on whether a resource file exists, not on whether the asset load
        // returns anything.
        if (!engine::AssetStore::FindResourceFile(path).empty())
            return engine::Resources::LoadAll(path, engine::TypeOf<engine::Asset>());
        return engine::Resources::LoadAll(path, engine::TypeOf<engine::GameObject>());
    }
    return engine::Resources::LoadAll(path, kind);
}

engine::Object* LoadFromBundle(engine::AssetBundle& bundle, const std::string& name, const engine::Type* kind) {
    if (kind != kAnyObject) return bundle.LoadAsset(name, kind);
    if (engine::Object* asset = bundle.LoadAsset(name, engine::TypeOf<engine::Asset>())) return asset;
    return bundle.LoadAsset(name, engine::TypeOf<engine::GameObject>());
}

std::vector<engine::Object*> LoadWithSubAssetsFromBundle(engine::AssetBundle& bundle, const std::string& name,
                                                         const engine::Type* kind) {
    if (kind != kAnyObject) return bundle.LoadAssetWithSubAssets(name, kind);
    std::vector<engine::Object*> out = bundle.LoadAssetWithSubAssets(name, engine::TypeOf<engine::Asset>());
    // The template is asked for only when no asset at all was found; the two lists are never
    // merged.
    if (out.empty()) out = bundle.LoadAssetWithSubAssets(name, engine::TypeOf<engine::GameObject>());
    return out;
}

}  // namespace Zestrun::dynloaded
