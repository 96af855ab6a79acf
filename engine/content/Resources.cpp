#include "engine/content/Resources.h"

#include <map>
#include <set>
#include <memory>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/app/Static.h"
#include "engine/io/ResourcePath.h"

namespace engine {
namespace {

// One loaded template: its builder is never activated, so the tree stays
// dormant (no callbacks, not found, not a root the scene lists) among the
// persistent objects, which scene loads keep and quitting removes without
// callbacks. The root is held by reference: a template destroyed by game
// code or by quitting is freed by the engine, and is then built again on
// the next load instead of being read from freed memory.
struct Template {
    std::unique_ptr<SceneBuilder> builder;   // owns the dormant tree
    Ref<GameObject> root;                    // the template's root; tests false once destroyed
};

struct TemplateCache {
    std::map<std::string, Template> loaded;  // by path without extension
    std::set<std::string> loading;           // templates being built now (a reference back is a cycle)
    int resetId = 0;                         // registration with the Application's resets
};

TemplateCache& Cache() {
    static TemplateCache cache;
    if (cache.resetId == 0) cache.resetId = StaticResets::Register([] { Resources::UnloadAll(); });
    return cache;
}

}  // namespace

GameObject* Resources::TryLoad(const std::string& path, std::string& error) {
    TemplateCache& cache = Cache();
    if (auto it = cache.loaded.find(path); it != cache.loaded.end()) {
        if (GameObject* root = it->second.root.Get()) return root;
        cache.loaded.erase(it);
    }
    ContentLoader* loader = ContentLoader::Installed();
    if (!loader) {
        error = "no content folder is installed to load \"" + path + "\" from";
        return nullptr;
    }
    const std::string file = loader->ResourcesDir() + "/" + path + ".json";
    if (!IsContainedPath(path)) {
        error = file + ": not a resource path";
        return nullptr;
    }
    if (cache.loading.count(path)) {
        error = file + ": the template refers to itself through its resource references";
        return nullptr;
    }
    cache.loading.insert(path);
    struct Unmark {
        TemplateCache& cache;
        const std::string& path;
        ~Unmark() { cache.loading.erase(path); }
    } unmark{cache, path};
    Template t;
    t.builder = std::make_unique<SceneBuilder>(SceneManager::GetPersistentScene());
    try {
        ContentLoader::BuildText(ContentLoader::ReadFile(file), file, *t.builder, nullptr);
        const auto roots = t.builder->Roots();
        if (roots.size() != 1)
            throw ContentError(file, "/objects", "a template describes exactly one root object, found " +
                                                     std::to_string(roots.size()));
        t.root = roots.front();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    GameObject* root = t.root.Get();
    cache.loaded.emplace(path, std::move(t));
    return root;
}

GameObject* Resources::Load(const std::string& path) {
    std::string error;
    GameObject* go = TryLoad(path, error);
    if (!go) Log::Error("Resources.Load: " + error);
    return go;
}

void Resources::UnloadAll() {
    // Each builder discards its dormant tree (when the world still exists).
    std::map<std::string, Template> loaded;
    loaded.swap(Cache().loaded);
}

int Resources::LoadedCount() { return static_cast<int>(Cache().loaded.size()); }

}  // namespace engine
