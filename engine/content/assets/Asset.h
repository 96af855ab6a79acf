#pragma once
// engine::Asset — base of the engine objects that content files and bundles
// hand out by path: text assets, textures, sprites, and the kinds later
// layers add (clips, materials, meshes, audio clips).
//
// Assets are owned by the asset store of the running Application (never by
// game code): a load hands out the store's object, later loads of the same
// path give the same object, and it lives until UnloadUnusedAssets finds it
// unreachable, its bundle is unloaded with its objects, or the Application
// ends. Game code keeps an asset beyond one call only through a Ref, which
// tests false once the asset is unloaded; a later load builds it again.
//
// An asset is registered for reflection like a component; its serialized
// fields are what an asset document ("assets" in a resources file) sets.

#include <string>
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

// The asset store's access to what only it sets.
struct AssetStoreAccess {
    static void SetSourcePath(class Asset& asset, const std::string& path);
};

// A problem a kind finds in its own fields once a document is read:
// `pointer` is a JSON pointer below the asset's "fields" ("/m_Length",
// "/m_Events/2/functionName").
struct AssetProblem {
    std::string pointer;  // where, below "fields"
    std::string message;  // what is wrong
};

class Asset : public Object {
    BD_REFLECT_OBJECT(Asset)
public:
    // The resources path (without extension) or bundle path the asset was
    // loaded from; empty for an asset made at run time.
    const std::string& sourcePath() const { return m_SourcePath; }

    // Settles and checks the fields an asset document set, after its
    // references are resolved (a clip sorts its events by time); each
    // problem found fails the document, naming the file and the place. The
    // default does nothing.
    virtual void SettleContent(std::vector<AssetProblem>& problems) { (void)problems; }

private:
    friend struct AssetStoreAccess;
    std::string m_SourcePath;  // where it came from, for messages and reloading
};

}  // namespace engine
