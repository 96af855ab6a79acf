#pragma once
// engine::AssetBundle — an open bundle container (docs/BUNDLE_FORMAT.md):
// templates, assets and scenes packed into one file, served by name.
//
// Rules it keeps:
// - Opening checks the whole directory (BundleDirectory.h) and that every
//   object type it lists is registered (a game object or an asset kind)
//   before anything is built; a bundle whose name is open already is not
//   opened again (none, with an error).
// - A file's objects are built on its first load, as a whole, and must
//   match the directory (count, names, types); a file that fails leaves
//   nothing behind and is reported on each load. Templates stay dormant
//   (no callbacks, not found), like resources templates; assets go to the
//   asset store, kept with their file.
// - While open, the bundle serves its scenes to SceneManager by name (the
//   file name without folder and extension, or the full project path)
//   before the content folder, and resolves {"asset": "Assets/..."}
//   references of any document to its files.
// - Unload(true) destroys every object it built (their Refs test false);
//   Unload(false) closes it and leaves those objects to their users (an
//   unused asset then goes with UnloadUnusedAssets, a template with the
//   Application). An Unload from code that a load of the bundle runs (a
//   component's constructor) closes it at once and frees it when that load
//   returns; the load then gives nothing if its objects went too.
// - Creating or destroying an Application closes every bundle.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ResourceRequest.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/AsyncOperation.h"

namespace engine {

class AssetBundle;
class SceneBuilder;

// A background open (LoadFromMemoryAsync, LoadFromFileAsync). When its
// Application ends before the frame that opens it, it is done with the
// error "the application ended" and no bundle.
class AssetBundleCreateRequest : public EngineOperation {
public:
    AssetBundle* assetBundle() const;
    void Complete(AssetBundle* bundle);

private:
    Ref<Object> m_Bundle;  // the opened bundle, or none
};

// A background load from an open bundle (LoadAssetAsync and the like). The
// assets it loaded are held (Resources::Retain) while the request lives, so
// an UnloadUnusedAssets queued behind the load cannot free them before their
// waiter has taken them; Unload(true) of the bundle still frees them. Like
// the open, it ends with an error when its Application ends first.
class AssetBundleRequest : public EngineOperation {
public:
    ~AssetBundleRequest() override;
    Object* asset() const { return m_Objects.empty() ? nullptr : m_Objects.front().Get(); }
    std::vector<Object*> allAssets() const;
    void Complete(const std::vector<Object*>& objects);

private:
    std::vector<Ref<Object>> m_Objects;  // what was loaded, in order
    std::vector<Ref<Object>> m_Held;     // the loaded assets this request holds
};

class AssetBundle : public Object {
    BD_REFLECT_OBJECT(AssetBundle)
public:
    AssetBundle();
    ~AssetBundle() override;

    // Opens a container from its bytes; none, with the error logged, when
    // it is malformed or a bundle of its name is open.
    static AssetBundle* LoadFromMemory(std::vector<uint8_t> bytes);
    static AssetBundle* LoadFromFile(const std::string& path);
    // The same, the checks done on a worker; done in the next frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    // Every open bundle, in opening order.
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    // The open bundle of that name, or none.
    static AssetBundle* Find(const std::string& bundleName);

    const std::string& name() const { return m_Directory.name; }
    // The main file's main object; none without a main file.
    Object* mainAsset();
    // `name` is a file's name without folder and extension, or its full
    // project path. LoadAsset gives the main object of the first file (in
    // directory order) of that name that holds an object of the kind (the
    // first object of the kind when its main object is of another kind);
    // LoadAssetWithSubAssets every object of the kind of that file, in
    // directory order. Derived kinds match; none found gives none.
    Object* LoadAsset(const std::string& name, const Type* kind);
    template <class T>
    T* LoadAsset(const std::string& name) {
        return static_cast<T*>(TypeOf<T>()->FromObject(LoadAsset(name, TypeOf<T>())));
    }
    std::vector<Object*> LoadAssetWithSubAssets(const std::string& name, const Type* kind);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& name, const Type* kind);
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(const std::string& name, const Type* kind);
    // Every object of the kind in every file, in directory order.
    std::vector<Object*> LoadAllAssets(const Type* kind);
    // Project paths of its scenes, in directory order.
    std::vector<std::string> GetAllScenePaths() const;
    // Closes the bundle (this object is destroyed); with true, every object
    // it built goes too.
    void Unload(bool unloadAllLoadedObjects);

    const BundleDirectory& directory() const { return m_Directory; }

    // --- for the content loader --------------------------------------------
    // Builds the scene of that name from the first open bundle that has it
    // into `builder`; false when no open bundle has it (error stays empty)
    // or when it fails (error set).
    static bool BuildScene(const std::string& sceneName, SceneBuilder& builder, std::string& error);
    // Resolves {"asset": projectPath [, "name": sub]} to an object of the
    // kind from the open bundles; none with `error` set.
    static Object* ResolveAssetReference(const std::string& projectPath, const std::string& subName, const Type* kind,
                                         std::string& error);

private:
    struct LoadedFile;
    class Use;
    // Frees what Unload asked for, once no load of this bundle runs.
    void FinishUnload();
    // The index of the first file `name` names that holds an object of the
    // kind, or -1.
    int FindFile(const std::string& name, const Type* kind) const;
    // The built objects of a file (building it on first use), in directory
    // order; empty with the error logged when it fails.
    const std::vector<Ref<Object>>& FileObjects(size_t index);
    static AssetBundle* Open(std::vector<uint8_t> bytes, BundleDirectory directory);

    std::vector<uint8_t> m_Bytes;                     // the whole container
    BundleDirectory m_Directory;                      // its checked directory
    std::vector<std::unique_ptr<LoadedFile>> m_Files; // per file: built objects, once built
    std::string m_Group;                              // the asset store's group of its assets
    int m_InUse = 0;                                  // loads of this bundle running now (nested)
    bool m_Closing = false;                           // unloaded while in use: freed when the last load returns
    bool m_UnloadAll = false;                         // that unload takes its objects too
};

}  // namespace engine
