#include "engine/content/Resources.h"

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/MainThreadQueue.h"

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

// ---------------------------------------------------------------------------
// By kind

namespace engine {
namespace {

bool IsAssetKind(const Type* kind) { return kind->DerivesFrom(TypeOf<Asset>()); }

// The template root itself when the kind takes a game object, else its
// first component of the kind.
Object* PickFromTemplate(GameObject* go, const Type* kind) {
    if (kind->FromObject(go)) return go;
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (kind->FromObject(go->GetComponentAt(i))) return go->GetComponentAt(i);
    return nullptr;
}

bool TemplateFileExists(const std::string& path) {
    ContentLoader* loader = ContentLoader::Installed();
    std::error_code ec;
    return loader && std::filesystem::is_regular_file(loader->ResourcesDir() + "/" + path + ".json", ec);
}

// Every object of the kind the file at `path` holds, main first; errors
// are logged.
std::vector<Object*> LoadAllInFile(const std::string& path, const Type* kind) {
    std::vector<Object*> out;
    if (IsAssetKind(kind)) {
        std::string error;
        for (Asset* a : AssetStore::LoadResourceFile(path, error))
            if (kind->FromObject(a)) out.push_back(a);
        if (!error.empty()) Log::Error("Resources.Load: " + error);
        return out;
    }
    if (!TemplateFileExists(path)) return out;
    std::string error;
    if (GameObject* go = Resources::TryLoad(path, error)) {
        if (Object* o = PickFromTemplate(go, kind)) out.push_back(o);
        return out;
    }
    // An asset document is no template: only a real failure is logged.
    std::string assetError;
    if (AssetStore::LoadResourceFile(path, assetError).empty()) Log::Error("Resources.Load: " + error);
    return out;
}

}  // namespace

Object* Resources::Load(const std::string& path, const Type* kind) {
    if (!kind) {
        Log::Error("Resources.Load: no kind given for \"" + path + "\"");
        return nullptr;
    }
    if (!AssetStore::IsResourcePath(path)) {
        Log::Error("Resources.Load: \"" + path + "\" is not a resources path");
        return nullptr;
    }
    std::vector<Object*> all = LoadAllInFile(path, kind);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Resources::LoadAll(const std::string& path, const Type* kind) {
    if (!kind) {
        Log::Error("Resources.LoadAll: no kind given for \"" + path + "\"");
        return {};
    }
    if (!path.empty() && !AssetStore::IsResourcePath(path)) {
        Log::Error("Resources.LoadAll: \"" + path + "\" is not a resources path");
        return {};
    }
    if (!path.empty() && (!AssetStore::FindResourceFile(path).empty() || TemplateFileExists(path)))
        return LoadAllInFile(path, kind);
    ContentLoader* loader = ContentLoader::Installed();
    if (!loader) return {};
    const std::filesystem::path root = loader->ResourcesDir() + (path.empty() ? "" : "/" + path);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return {};
    // Paths without extension, each once, in byte-wise order.
    std::set<std::string> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (ext != ".json" && ext != ".txt" && ext != ".bytes" && ext != ".csv") continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), loader->ResourcesDir(), ec);
        rel.replace_extension();
        paths.insert(rel.generic_string());
    }
    std::vector<Object*> out;
    for (const std::string& p : paths)
        if (AssetStore::IsResourcePath(p))
            for (Object* o : LoadAllInFile(p, kind)) out.push_back(o);
    return out;
}

ResourceRequest::~ResourceRequest() {
    if (Object* a = m_Held ? m_Asset.Get() : nullptr) AssetStore::Release(a);
}

void ResourceRequest::Complete(Object* loaded) {
    m_Asset = loaded;
    if (dynamic_cast<Asset*>(loaded)) {
        AssetStore::Retain(loaded);
        m_Held = true;
    }
    SetDone();
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path, const Type* kind) {
    auto request = std::make_shared<ResourceRequest>();
    // The file's bytes are read on a worker; the frame that builds the
    // objects waits for it, so the result lands in the same frame every run.
    const std::string file = AssetStore::IsResourcePath(path) ? AssetStore::FindResourceFile(path) : std::string();
    std::shared_future<std::string> text;
    if (!file.empty())
        text = std::async(std::launch::async, [file] {
                   try {
                       return ContentLoader::ReadFile(file);
                   } catch (const std::exception&) {
                       return std::string();  // the main thread reads it again and reports
                   }
               }).share();
    auto ending = CompletesWithItsApplication::For(request);
    MainThreadQueue::Post([request, ending, path, kind, file, text] {
        if (text.valid() && kind && IsAssetKind(kind)) {
            std::string error;
            const std::string bytes = text.get();
            if (!bytes.empty()) AssetStore::LoadResourceText(path, file, bytes, error);
        }
        request->Complete(Load(path, kind));
    });
    return request;
}

void Resources::Retain(Object* asset) { AssetStore::Retain(asset); }
void Resources::Release(Object* asset) { AssetStore::Release(asset); }
int Resources::HoldCount(const Object* asset) { return AssetStore::HoldCount(asset); }

std::shared_ptr<EngineOperation> Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<EngineOperation>();
    auto ending = CompletesWithItsApplication::For(op);
    MainThreadQueue::Post([op, ending] {
        AssetStore::UnloadUnused();
        op->Complete();
    });
    return op;
}

int Resources::LoadedAssetCount() { return AssetStore::LoadedCount(); }

}  // namespace engine
