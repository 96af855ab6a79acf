/*
 * Opens bundles from bytes held in memory, builds the objects of their files on first request and
 * closes them again. Open checks the directory and enters the bundle in a registry; a load then
 * picks a file from the directory by name and type, and FileObjects builds its payload and
 * remembers the result. Assets go to AssetStore under the bundle's group, while template trees
 * stay with their SceneBuilder. Running loads are counted by Use, so an Unload in the middle of
 * one only marks the bundle, and FinishUnload frees it when the last load ends. The content loader
 * searches the open bundles for scenes and asset references.
 */
#include "engine/content/bundle/AssetBundle.h"

#include <algorithm>
#include <future>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentValueReader.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"

BD_REGISTER_TYPE(engine::AssetBundle)

namespace engine {

void AssetBundle::Reflect(TypeBuilder<AssetBundle>&) {}

// The objects one file of the bundle built.
struct AssetBundle::LoadedFile {
    bool built = false;                       // objects built (and still alive)
    bool building = false;                    // being built now: a reference back is a cycle
    // These Refs own nothing: AssetStore owns the assets and `templates` the roots. An entry can
    // therefore go dead while `built` is still true, which FileObjects checks for.
    std::vector<Ref<Object>> objects;         // in directory order
    std::unique_ptr<SceneBuilder> templates;  // owns a template file's dormant tree
};

namespace {

struct Registry {
    std::vector<std::unique_ptr<AssetBundle>> open;     // open bundles, in opening order
    std::vector<std::unique_ptr<AssetBundle>> closing;  // unloaded while a load of theirs runs
    // Templates of bundles closed with Unload(false): their users keep them
    // until the Application ends.
    std::vector<std::unique_ptr<SceneBuilder>> orphans;
    int resetId = 0;  // registration with the Application's resets
};

void CloseAll();

Registry& Bundles() {
    static Registry r;
    // An id of 0 means not registered yet, so the first use of the registry hooks CloseAll into
    // the resets.
    if (r.resetId == 0) r.resetId = StaticResets::Register([] { CloseAll(); });
    return r;
}

void CloseAll() {
    // Unload takes a bundle off the open list even while a load of it runs, so each pass shortens
    // the list and the loop ends.
    Registry& r = Bundles();
    while (!r.open.empty()) r.open.back()->Unload(true);
    r.orphans.clear();
}

// A bundle that game code destroyed (Object::Destroy) is closed as by
// Unload(false): it no longer serves or blocks its name, and what it built
// stays with its users.
Registry& OpenBundles() {
    Registry& r = Bundles();
    // Walks backwards because Unload erases the entry; the bound is tested again in case an Unload
    // removed more than one.
    for (size_t i = r.open.size(); i-- > 0;)
        if (i < r.open.size() && !r.open[i]->IsAlive()) r.open[i]->Unload(false);
    return r;
}

// The file name without directories and last extension: "ui/icon.png" gives "icon" and "a.b.png"
// gives "a.b". A leading dot is no extension, so ".cfg" stays whole.
std::string Stem(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// Either the full path or the bare stem matches, with case: "ui/icon.png" answers to itself and to
// "icon", but not to "icon.png".
bool NameMatches(const std::string& name, const std::string& path) { return name == path || name == Stem(path); }

// The object itself when the kind takes it, else (for a template root) its
// first component of the kind.
Object* Pick(Object* o, const Type* kind) {
    // A Ref whose object is gone yields null, so callers may pass Get() unchecked.
    if (!o) return nullptr;
    if (kind->FromObject(o)) return o;
    if (auto* go = dynamic_cast<GameObject*>(o))
        for (size_t i = 0; i < go->ComponentCount(); ++i)
            if (kind->FromObject(go->GetComponentAt(i))) return go->GetComponentAt(i);
    return nullptr;
}

// Whether an object the directory lists (by its type name) could be of the kind.
bool ListedAs(const BundleObjectEntry& entry, const Type* kind) {
    // Reads the directory alone, so a search builds nothing. For a template the answer is only a
    // maybe: a GameObject entry passes for any component kind, and Pick settles it once the file
    // is built.
    const Type* t = Reflection::FindType(entry.type);
    if (!t) return false;
    if (t->IsAssignableTo(kind)) return true;
    // A template's root answers for the components it carries.
    return t == TypeOf<GameObject>() && kind->DerivesFrom(TypeOf<Component>());
}

// Whether a document lists assets (else it is a template); a syntax error
// is thrown with its place.
bool IsAssetDocument(const std::string& text, const std::string& label) {
    const nlohmann::json doc = ContentValueReader::ParseText(text, label);
    // Valid JSON that is not an object also counts as a template, which leaves its refusal to the
    // template build.
    return doc.is_object() && doc.contains("assets");
}

std::string Label(const AssetBundle& b, const std::string& path) { return "bundle " + b.name() + ": " + path; }

}  // namespace

// Keeps a bundle and its files in place while one of its loads runs.
class AssetBundle::Use {
public:
    explicit Use(AssetBundle& bundle) : m_Bundle(bundle) { ++bundle.m_InUse; }
    ~Use() {
        // Uses nest: when an asset refers to another file of the same bundle,
        // ResolveAssetReference adds a second Use, and only the outer one brings the count to 0.
        // Nothing may touch the bundle after that point.
        if (--m_Bundle.m_InUse == 0 && m_Bundle.m_Closing) m_Bundle.FinishUnload();  // frees the bundle
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    // Whether the bundle was unloaded with its objects during the load.
    bool Dropped() const { return m_Bundle.m_Closing && m_Bundle.m_UnloadAll; }

private:
    AssetBundle& m_Bundle;
};

// --- requests ------------------------------------------------------------------

AssetBundle* AssetBundleCreateRequest::assetBundle() const { return static_cast<AssetBundle*>(m_Bundle.Get()); }

void AssetBundleCreateRequest::Complete(AssetBundle* bundle) {
    // The result is stored before SetDone, so whoever reacts to completion finds it. A null bundle
    // means the open failed.
    m_Bundle = bundle;
    SetDone();
}

std::vector<Object*> AssetBundleRequest::allAssets() const {
    std::vector<Object*> out;
    // Objects freed since the load are left out, so the list can be shorter than what was loaded.
    for (const Ref<Object>& r : m_Objects)
        if (Object* o = r.Get()) out.push_back(o);
    return out;
}

AssetBundleRequest::~AssetBundleRequest() {
    // Assets already freed, as by Unload(true), are skipped, because releasing an object that is
    // not a living asset is an error.
    for (const Ref<Object>& r : m_Held)
        if (Object* a = r.Get()) AssetStore::Release(a);
}

void AssetBundleRequest::Complete(const std::vector<Object*>& objects) {
    m_Objects.assign(objects.begin(), objects.end());
    for (Object* o : objects)
        if (dynamic_cast<Asset*>(o)) {
            // The hold keeps UnloadUnused from freeing the asset between completion and its first
            // use by the caller. Templates are not in the store and get none. An asset listed
            // twice is held twice and released twice.
            AssetStore::Retain(o);
            m_Held.emplace_back(o);
        }
    SetDone();
}

// --- opening -------------------------------------------------------------------

AssetBundle::AssetBundle() = default;
// Defined here because destroying m_Files needs LoadedFile to be a complete type.
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::Open(std::vector<uint8_t> bytes, BundleDirectory directory) {
    // All listed types are checked before anything is registered, so one bad entry refuses the
    // whole bundle. A type must be known and be GameObject itself or derive from Asset.
    for (size_t i = 0; i < directory.files.size(); ++i)
        for (const BundleObjectEntry& o : directory.files[i].objects) {
            const Type* t = Reflection::FindType(o.type);
            if (!t || !(t == TypeOf<GameObject>() || t->DerivesFrom(TypeOf<Asset>()))) {
                Log::Error("AssetBundle: bundle " + directory.name + ": file " + std::to_string(i) + ": unknown object type \"" +
                           o.type + "\"");
                return nullptr;
            }
        }
    if (Find(directory.name)) {
        Log::Error("AssetBundle: a bundle named \"" + directory.name + "\" is open already");
        return nullptr;
    }
    auto bundle = std::make_unique<AssetBundle>();
    bundle->m_Bytes = std::move(bytes);
    bundle->m_Directory = std::move(directory);
    bundle->SetName(bundle->m_Directory.name);
    // The group is keyed by instance ID, not by name. After Unload(false) a bundle of the same
    // name may be opened again, and unloading that one must not free the assets the first left
    // behind.
    bundle->m_Group = "bundle#" + std::to_string(bundle->GetInstanceID());
    // One slot per directory file, in the same order: FileObjects uses a single index for both
    // lists.
    for (size_t i = 0; i < bundle->m_Directory.files.size(); ++i) bundle->m_Files.push_back(std::make_unique<LoadedFile>());
    AssetBundle* raw = bundle.get();
    Bundles().open.push_back(std::move(bundle));
    return raw;
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
    std::string error;
    auto dir = ReadBundleDirectory(bytes, error);
    if (!dir) {
        Log::Error("AssetBundle: " + error);
        return nullptr;
    }
    return Open(std::move(bytes), std::move(*dir));
}

// Reads the whole file into memory, and the bundle keeps those bytes for as long as it lives,
// since files are built from them on demand. A failed read is logged and gives null.
AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    std::string text;
    try {
        text = ContentLoader::ReadFile(path);
    } catch (const std::exception& e) {
        Log::Error(std::string("AssetBundle: ") + e.what());
        return nullptr;
    }
    return LoadFromMemory(std::vector<uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    struct Checked {
        std::vector<uint8_t> bytes;
        std::optional<BundleDirectory> dir;
        std::string error;
    };
    // The directory is checked on a worker; the frame that opens the bundle
    // waits for it, so the result lands in the same frame every run.
    std::shared_future<std::shared_ptr<Checked>> work =
        std::async(std::launch::async, [b = std::move(bytes)]() mutable {
            // The worker touches nothing but this result object; logging and the registry are left
            // to the main thread.
            auto c = std::make_shared<Checked>();
            c->bytes = std::move(b);
            c->dir = ReadBundleDirectory(c->bytes, c->error);
            return c;
        }).share();
    // The name is checked here, when Open runs, not when the load was asked for. Of two pending
    // loads with the same bundle name, the one that runs first opens and the other completes with
    // null. Capturing the request keeps it alive until then.
    MainThreadQueue::Post([request, work, ending = CompletesWithItsApplication::For(request)] {
        std::shared_ptr<Checked> c = work.get();
        AssetBundle* bundle = nullptr;
        if (!c->dir)
            Log::Error("AssetBundle: " + c->error);
        else
            bundle = Open(std::move(c->bytes), std::move(*c->dir));
        request->Complete(bundle);
    });
    return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    std::string text;
    try {
        // The file is read at once on the calling thread; only the directory check runs in the
        // background.
        text = ContentLoader::ReadFile(path);
    } catch (const std::exception& e) {
        Log::Error(std::string("AssetBundle: ") + e.what());
        auto request = std::make_shared<AssetBundleCreateRequest>();
        // Even a failed read completes through the queue, so callers see the request finish later,
        // as they do on success.
        MainThreadQueue::Post([request, ending = CompletesWithItsApplication::For(request)] { request->Complete(nullptr); });
        return request;
    }
    return LoadFromMemoryAsync(std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (auto& b : OpenBundles().open) out.push_back(b.get());
    return out;
}

AssetBundle* AssetBundle::Find(const std::string& bundleName) {
    for (auto& b : OpenBundles().open)
        if (b->name() == bundleName) return b.get();
    return nullptr;
}

// --- building files -------------------------------------------------------------

const std::vector<Ref<Object>>& AssetBundle::FileObjects(size_t index) {
    LoadedFile& f = *m_Files[index];
    if (f.built) {
        // One dead object is enough to rebuild the whole file, so callers get a full list in
        // directory order and not one with gaps.
        const bool whole = std::all_of(f.objects.begin(), f.objects.end(), [](const Ref<Object>& r) { return bool(r); });
        if (whole) return f.objects;
        // Unloaded as unused (or destroyed): built again from the container.
        f.built = false;
        f.objects.clear();
        f.templates.reset();
    }
    // Failures return a reference too, so the empty list must outlive the call.
    static const std::vector<Ref<Object>> none;
    const BundleFileEntry& entry = m_Directory.files[index];
    const std::string label = Label(*this, entry.path);
    // Example: an asset in file A refers to B and one in B refers back to A. Building A builds B,
    // which asks for A while `building` is set; it gets the empty list here instead of recursing
    // without end.
    if (f.building) {
        Log::Error("AssetBundle: " + label + ": the file refers to itself through its asset references");
        return none;
    }
    f.building = true;
    // Clears the mark on every way out, the failing ones included; otherwise a later load would be
    // mistaken for a cycle.
    struct Unmark {
        LoadedFile& f;
        ~Unmark() { f.building = false; }
    } unmark{f};

    const auto payload = BundleDirectory::Payload(m_Bytes, entry.offset, entry.length);
    const std::string text(payload.begin(), payload.end());
    std::vector<std::unique_ptr<Asset>> assets;
    std::unique_ptr<SceneBuilder> templates;
    std::vector<Object*> built;
    try {
        // Raw bytes are not parsed. The asset takes its name from the first listed object, so the
        // entry must list one.
        if (entry.kind == BundlePayloadKind::RawBytes) {
            auto asset = std::make_unique<TextAsset>(text);
            asset->SetName(entry.objects.front().name);
            AssetStoreAccess::SetSourcePath(*asset, entry.path);
            built.push_back(asset.get());
            assets.push_back(std::move(asset));
        } else if (IsAssetDocument(text, label)) {
            assets = AssetStore::BuildBundleDocument(text, label, entry.path);
            for (auto& a : assets) built.push_back(a.get());
        } else {
            // Template roots are built under the persistent scene, and their builder must be kept:
            // discarding it discards the dormant tree.
            templates = std::make_unique<SceneBuilder>(SceneManager::GetPersistentScene());
            ContentLoader::BuildText(text, label, *templates, nullptr);
            for (GameObject* root : templates->Roots()) built.push_back(root);
        }
        // What was built must be what the directory promised.
        if (built.size() != entry.objects.size())
            throw ContentError(label, "", "built " + std::to_string(built.size()) + " objects, the directory lists " +
                                              std::to_string(entry.objects.size()));
        // Objects are compared by position. FindFile chose this file from the listed types, so a
        // name or type that differs would break its answer. The type must be the listed one
        // exactly: an object of a derived type is refused as well.
        for (size_t i = 0; i < built.size(); ++i) {
            const Type* listed = Reflection::FindType(entry.objects[i].type);
            const Type* actual = built[i]->GetType();
            if (built[i]->GetName() != entry.objects[i].name || !listed || !listed->FromObject(built[i]) ||
                (actual && actual != listed))
                throw ContentError(label, "", "object " + std::to_string(i) + " is " + built[i]->GetName() +
                                                  ", the directory lists " + entry.objects[i].name + " (" +
                                                  entry.objects[i].type + ")");
        }
    } catch (const std::exception& e) {
        // `built` is still false and nothing has been adopted, so the next load of this file
        // starts afresh.
        Log::Error(std::string("AssetBundle: ") + e.what());
        return none;  // the assets and the builder go with their owners here
    }
    // Nothing is recorded until every check has passed. The raw pointers stay good across the move
    // below, since it hands over ownership and leaves the objects where they are.
    for (Object* o : built) f.objects.emplace_back(o);
    if (!assets.empty()) AssetStore::AdoptGroup(m_Group, std::move(assets));
    f.templates = std::move(templates);
    f.built = true;
    return f.objects;
}

int AssetBundle::FindFile(const std::string& name, const Type* kind) const {
    // The first match in directory order wins, and the kind takes part: with "ui/icon.png" listing
    // a Sprite and "data/icon.txt" a TextAsset, "icon" asked for as TextAsset skips the first and
    // returns the second.
    for (size_t i = 0; i < m_Directory.files.size(); ++i) {
        const BundleFileEntry& f = m_Directory.files[i];
        if (!NameMatches(name, f.path)) continue;
        for (const BundleObjectEntry& o : f.objects)
            if (ListedAs(o, kind)) return static_cast<int>(i);
    }
    return -1;
}

// --- loads -------------------------------------------------------------------------

// Each load below holds a Use for as long as it reads the bundle's files;
// what it hands out is taken before the Use ends (which may free the bundle).

Object* AssetBundle::mainAsset() {
    // A negative mainFile means the bundle names no main file. A closing bundle starts no new
    // loads.
    if (m_Directory.mainFile < 0 || m_Closing) return nullptr;
    Use use(*this);
    const auto& objects = FileObjects(static_cast<size_t>(m_Directory.mainFile));
    return objects.empty() || use.Dropped() ? nullptr : objects.front().Get();
}

Object* AssetBundle::LoadAsset(const std::string& name, const Type* kind) {
    if (!kind || m_Closing) return nullptr;
    const int index = FindFile(name, kind);
    if (index < 0) return nullptr;
    Use use(*this);
    Object* found = nullptr;
    // Takes the first object that fits. The search stays in this file: if no template root carries
    // the component asked for, the result is null.
    for (const Ref<Object>& r : FileObjects(static_cast<size_t>(index)))
        if ((found = Pick(r.Get(), kind))) break;
    return use.Dropped() ? nullptr : found;
}

std::vector<Object*> AssetBundle::LoadAssetWithSubAssets(const std::string& name, const Type* kind) {
    std::vector<Object*> out;
    if (!kind || m_Closing) return out;
    const int index = FindFile(name, kind);
    if (index < 0) return out;
    Use use(*this);
    // A template root gives at most one object, itself or its first matching component.
    for (const Ref<Object>& r : FileObjects(static_cast<size_t>(index)))
        if (Object* o = Pick(r.Get(), kind)) out.push_back(o);
    if (use.Dropped()) out.clear();
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& name, const Type* kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    Ref<Object> self(this);
    // Captures a Ref and not `this`, so a bundle destroyed before the callback runs gives an empty
    // result. The load itself runs in one go inside the callback.
    MainThreadQueue::Post([request, self, name, kind, ending = CompletesWithItsApplication::For(request)] {
        auto* bundle = static_cast<AssetBundle*>(self.Get());
        Object* o = bundle ? bundle->LoadAsset(name, kind) : nullptr;
        request->Complete(o ? std::vector<Object*>{o} : std::vector<Object*>{});
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(const std::string& name, const Type* kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    Ref<Object> self(this);
    // Works as LoadAssetAsync does: the request completes even when the bundle is gone or nothing
    // matches, with an empty list.
    MainThreadQueue::Post([request, self, name, kind, ending = CompletesWithItsApplication::For(request)] {
        auto* bundle = static_cast<AssetBundle*>(self.Get());
        request->Complete(bundle ? bundle->LoadAssetWithSubAssets(name, kind) : std::vector<Object*>{});
    });
    return request;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const Type* kind) {
    std::vector<Object*> out;
    if (!kind || m_Closing) return out;
    Use use(*this);
    // m_Closing is tested on each pass because the bundle may be unloaded while a file is being
    // built. After Unload(false) the objects gathered so far are still returned; after
    // Unload(true) they are dropped below.
    for (size_t i = 0; i < m_Directory.files.size() && !m_Closing; ++i) {
        bool listed = false;
        // Files that list nothing of the kind are passed over without being built.
        for (const BundleObjectEntry& o : m_Directory.files[i].objects) listed = listed || ListedAs(o, kind);
        if (!listed) continue;
        for (const Ref<Object>& r : FileObjects(i))
            if (Object* o = Pick(r.Get(), kind)) out.push_back(o);
    }
    if (use.Dropped()) out.clear();
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (const BundleSceneEntry& s : m_Directory.scenes) out.push_back(s.path);
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (m_Closing) {  // closed already; the running load frees it
        // A second call can only widen the first: false then true frees the objects, true then
        // false still does.
        m_UnloadAll = m_UnloadAll || unloadAllLoadedObjects;
        return;
    }
    Registry& r = Bundles();
    auto it = std::find_if(r.open.begin(), r.open.end(), [&](const auto& b) { return b.get() == this; });
    if (it == r.open.end()) return;
    m_Closing = true;
    m_UnloadAll = unloadAllLoadedObjects;
    // Moving to `closing` stops the bundle from being found by name at once, while a running load
    // can go on using its bytes and files.
    r.closing.push_back(std::move(*it));
    r.open.erase(it);
    // Comes after the move, so anything that reacts to the destruction no longer finds this bundle
    // in the open list. `closing` still owns the memory, which the next line reads.
    Object::DestroyImmediate(this);
    if (m_InUse == 0) FinishUnload();  // frees the bundle
}

void AssetBundle::FinishUnload() {
    Registry& r = Bundles();
    if (m_UnloadAll) {
        AssetStore::UnloadGroup(m_Group);
        m_Files.clear();  // template builders discard their dormant trees
    } else {
        // The assets stay in AssetStore, where holds and references decide how long they live.
        // Template builders would discard their trees along with m_Files, so they move to the
        // orphans first.
        for (auto& f : m_Files)
            if (f->templates) r.orphans.push_back(std::move(f->templates));
    }
    auto it = std::find_if(r.closing.begin(), r.closing.end(), [&](const auto& b) { return b.get() == this; });
    // Taken into a local so that erasing the entry does not destroy the bundle in the middle of
    // its own member function. Callers must not touch a member afterwards.
    std::unique_ptr<AssetBundle> self = std::move(*it);
    r.closing.erase(it);
    // `self` frees the bundle on return.
}

// --- serving the content loader ------------------------------------------------------

bool AssetBundle::BuildScene(const std::string& sceneName, SceneBuilder& builder, std::string& error) {
    // False has two meanings: with `error` untouched no open bundle lists the scene, with `error`
    // set its build failed. Bundles are searched in opening order and the first match decides,
    // even when it fails.
    for (auto& b : OpenBundles().open)
        for (const BundleSceneEntry& s : b->m_Directory.scenes) {
            if (!NameMatches(sceneName, s.path)) continue;
            const auto payload = BundleDirectory::Payload(b->m_Bytes, s.offset, s.length);
            try {
                ContentLoader::BuildText(std::string(payload.begin(), payload.end()), Label(*b, s.path), builder, nullptr);
                return true;
            } catch (const std::exception& e) {
                error = e.what();
                return false;
            }
        }
    return false;
}

Object* AssetBundle::ResolveAssetReference(const std::string& projectPath, const std::string& subName, const Type* kind,
                                           std::string& error) {
    for (auto& open : OpenBundles().open)
        for (size_t i = 0; i < open->m_Directory.files.size(); ++i) {
            // References need the full path; a bare stem does not match here.
            if (open->m_Directory.files[i].path != projectPath) continue;
            AssetBundle* b = open.get();  // the list may change while the file is built
            Use use(*b);
            const auto& objects = b->FileObjects(i);
            // The error text is made while the Use still holds the bundle. Every path from here on
            // returns, so the loops never step on through a list that the build may have changed.
            if (objects.empty() || use.Dropped()) {
                error = Label(*b, projectPath) + ": the file could not be built";
                return nullptr;
            }
            if (subName.empty()) {
                // Without a sub-name the main object answers, and for a template so does its first
                // component of the kind.
                if (Object* o = Pick(objects.front().Get(), kind)) return o;
                error = Label(*b, projectPath) + ": its main object is no " + kind->FullName();
                return nullptr;
            }
            // The search starts at 0, so the main object answers to its own name too. The named
            // object itself must be of the kind; components are not looked into.
            for (size_t k = 0; k < objects.size(); ++k)
                if (objects[k] && objects[k]->GetName() == subName && kind->FromObject(objects[k].Get())) return objects[k].Get();
            error = Label(*b, projectPath) + ": no sub-asset \"" + subName + "\" of type " + kind->FullName();
            return nullptr;
        }
    error = "no open bundle holds \"" + projectPath + "\"";
    return nullptr;
}

}  // namespace engine
