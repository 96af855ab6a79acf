/*
 * Loads, keeps and frees assets, grouped by the source that built them: a resources file, one set
 * handed over for a bundle group, or one asset made at run time. A load goes from path to file to
 * text, then through BuildFromJson or into a single TextAsset, and the result is cached under the
 * path. Resolving a document's references can re-enter the loader for other files, so paths being
 * built are marked to catch cycles. Unloading marks sources from counted holds and from the
 * reflected fields of living objects, then frees the rest. All of this works on one static store,
 * without locking.
 */
#include "engine/content/assets/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentValueReader.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "engine/io/ResourcePath.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
namespace {

using json = nlohmann::json;
using CVR = ContentValueReader;

// The assets one source built, main first. A source's assets are reached,
// kept and freed together, so a sprite sheet never loses its texture while
// a sprite of it is in use.
struct Source {
    std::vector<std::unique_ptr<Asset>> assets;  // owned; main first
};

// A source can change container: when one asset of a file is destroyed, a reload moves the
// survivors from files to runtime. Holds are keyed by object address, so they stay valid through
// such a move.
struct Store {
    std::map<std::string, Source> files;              // resources path -> what it built
    std::map<std::string, std::vector<Source>> groups; // bundle groups -> their sources
    std::vector<Source> runtime;                      // assets made at run time, one per source
    std::unordered_map<const Object*, int> holds;     // counted holds by asset
    std::set<std::string> loading;                    // resources files being built now (cycle check)
    int resetId = 0;                                  // registration with the Application's resets
};

Store& TheStore() {
    static Store store;
    if (store.resetId == 0) store.resetId = StaticResets::Register([] { AssetStore::UnloadAll(); });
    return store;
}

// Drops the holds along with the objects, so a new asset that lands on the same address does not
// inherit an old count. Assets destroyed earlier skip DestroyImmediate, and their memory goes with
// clear(). The emptied source stays in its container; removing it is up to the caller.
void Free(Source& source) {
    Store& s = TheStore();
    for (auto& a : source.assets) {
        s.holds.erase(a.get());
        if (a->IsAlive()) Object::DestroyImmediate(a.get());
    }
    source.assets.clear();
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty when no loader is installed, which FindResourceFile treats as nothing found.
std::string ResourcesDir() {
    ContentLoader* loader = ContentLoader::Installed();
    return loader ? loader->ResourcesDir() : std::string();
}

// --- reachability ------------------------------------------------------------

// Whether a value of this type can hold an object reference, so the walk
// skips plain data (numbers, texts, vectors) without looking inside.
bool MayHoldReferences(const Type* t, std::unordered_map<const Type*, bool>& memo) {
    if (auto it = memo.find(t); it != memo.end()) return it->second;
    // This provisional answer also ends the recursion: a record holding a list of itself meets its
    // own entry and gets true. The error is only ever towards true, which costs a needless walk; a
    // wrong false would let UnloadUnused free an asset still in use.
    memo[t] = true;  // a type met again while deciding (shared records) counts as yes
    bool result = false;
    switch (t->Kind()) {
        case TypeKind::ObjectRef:
        // Counts as yes without looking at the declared type, because the record actually pointed
        // to may be of another type (see DynamicPointee in the walk).
        case TypeKind::SharedRecord: result = true; break;
        case TypeKind::Array:
        case TypeKind::List:
        case TypeKind::NullableList: result = MayHoldReferences(t->ElementType(), memo); break;
        case TypeKind::Record:
        case TypeKind::Class:
            for (const Field& f : t->AllFields())
                if (!f.IsStatic() && MayHoldReferences(f.FieldType(), memo)) {
                    result = true;
                    break;
                }
            break;
        default: break;
    }
    memo[t] = result;
    return result;
}

// Reports the objects that one object's reflected fields refer to, one step deep: it calls the
// visitor with a target but does not enter it. UnloadUnused goes further by walking the reached
// assets in turn. Use one walk for a whole pass, since the memo and the set of seen records carry
// over between calls.
class ReferenceWalk {
public:
    template <class F>
    explicit ReferenceWalk(F&& visit) : m_Visit(std::forward<F>(visit)) {}

    void Object_(Object* o) {
        const Type* t = o->GetType();
        if (!t) return;
        if (void* instance = t->FromObject(o)) Fields(t, instance);
    }

private:
    void Fields(const Type* t, void* instance) {
        for (const Field& f : t->AllFields())
            if (!f.IsStatic() && MayHoldReferences(f.FieldType(), m_Memo)) Value(f.FieldType(), f.Address(instance));
    }
    // Here address points at a value of type t inside its holder. Containers and records recurse
    // until a reference is met, so a list of records with a reference each reports one target per
    // non-null element.
    void Value(const Type* t, void* address) {
        switch (t->Kind()) {
            case TypeKind::ObjectRef:
                if (Object* target = t->GetReference(address)) m_Visit(target);
                break;
            case TypeKind::Record: Fields(t, address); break;
            case TypeKind::Array:
            case TypeKind::List:
            case TypeKind::NullableList: {
                const Type* et = t->ElementType();
                const size_t n = t->Count(address);
                for (size_t i = 0; i < n; ++i) Value(et, t->Element(address, i));
                break;
            }
            case TypeKind::SharedRecord: {
                void* pointee = t->DynamicPointee(address);
                const Type* pt = t->PointeeType(address);
                // The insert succeeds once per record, so records that point at each other end the
                // recursion, and one shared by many objects is walked a single time.
                if (pointee && pt && m_Seen.insert(pointee).second) Fields(pt, pointee);
                break;
            }
            default: break;
        }
    }

    std::function<void(Object*)> m_Visit;           // called for each object reached
    std::unordered_set<const void*> m_Seen;         // shared records walked already
    std::unordered_map<const Type*, bool> m_Memo;   // types that may hold references
};

// --- asset documents ---------------------------------------------------------

std::vector<std::unique_ptr<Asset>> BuildFromJson(const json& doc, const std::string& file,
                                                  const std::string& sourcePath, bool inBundle) {
    // The build runs in passes over the whole list: create the assets, read their fields, link
    // references, then settle. fail always throws, so a problem in any pass abandons the document,
    // and the assets made so far are released with the local vector.
    auto fail = [&](const std::string& pointer, const std::string& message) {
        throw ContentError(file, pointer, message);
    };
    if (!doc.is_object()) fail("", "expected an object with \"assets\", found " + CVR::Describe(doc));
    // A document with both "assets" and "objects" ends here, with "objects" reported as an unknown
    // key.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "assets") fail(CVR::Child("", it.key()), "unknown key \"" + it.key() + "\"");
    auto list = doc.find("assets");
    if (list == doc.end()) fail("", "an asset document needs \"assets\"");
    if (!list->is_array()) fail("/assets", "expected an array, found " + CVR::Describe(*list));
    if (list->empty()) fail("/assets", "an asset document lists at least its main asset");

    struct Built {
        const Type* type;
        // Points into doc, which outlives the build; null when the asset sets no fields.
        const json* fields;
        std::string pointer;
    };
    // The two vectors run in parallel: built[i] describes assets[i], so both must grow together.
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<Built> built;
    const Type* assetType = TypeOf<Asset>();
    for (size_t i = 0; i < list->size(); ++i) {
        const json& spec = (*list)[i];
        const std::string at = CVR::Child("/assets", i);
        if (!spec.is_object()) fail(at, "expected an asset description, found " + CVR::Describe(spec));
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (it.key() != "type" && it.key() != "name" && it.key() != "fields")
                fail(CVR::Child(at, it.key()), "unknown key \"" + it.key() + "\" in an asset");
        auto typeName = spec.find("type");
        if (typeName == spec.end() || !typeName->is_string()) fail(at, "an asset needs \"type\" (a string)");
        // The name must belong to a registered object type that derives from Asset and can be
        // created. The cast after CreateObject relies on this check.
        const Type* type = Reflection::FindType(typeName->get<std::string>());
        if (!type || !type->IsObjectType() || !type->DerivesFrom(assetType) || !type->CanCreate())
            fail(CVR::Child(at, "type"), "unknown asset type \"" + typeName->get<std::string>() + "\"");
        std::string name;
        if (auto n = spec.find("name"); n != spec.end()) {
            if (!n->is_string() || n->get<std::string>().empty())
                fail(CVR::Child(at, "name"), "expected a name (a non-empty string)");
            name = n->get<std::string>();
        } else if (i == 0) {
            // The file's name: a resources path has no extension, a
            // project path drops its own.
            name = LastSegment(sourcePath);
            // In a bundle, "Art/hero.sheet.json" gives "hero.sheet": only the last extension goes.
            // A name such as ".meta" has its dot at 0 and stays whole. The resources path
            // "Icons/v1.2" keeps "v1.2", as the cut is for bundles only.
            if (const size_t dot = name.rfind('.'); inBundle && dot != std::string::npos && dot > 0) name.erase(dot);
        } else {
            fail(at, "a sub-asset needs \"name\"");
        }
        std::unique_ptr<Object> object = type->CreateObject();
        std::unique_ptr<Asset> asset(static_cast<Asset*>(object.release()));
        // The name has to be set before references are linked, because a reference to a sub-asset
        // of the same document is matched by GetName.
        asset->SetName(name);
        AssetStoreAccess::SetSourcePath(*asset, sourcePath);
        auto fields = spec.find("fields");
        built.push_back({type, fields == spec.end() ? nullptr : &*fields, at});
        assets.push_back(std::move(asset));
    }
    // Reading fields only collects the references they contain. They are linked afterwards, when
    // every asset of the document exists, so an asset may refer to one listed later.
    CVR values(file);
    for (size_t i = 0; i < assets.size(); ++i)
        if (built[i].fields)
            values.ReadFields(*built[i].fields, built[i].type, built[i].type->FromObject(assets[i].get()),
                              CVR::Child(built[i].pointer, "fields"));
    if (!values.Listeners().empty()) fail(values.Listeners().front().pointer, "assets hold no bound listeners");
    for (const PendingReference& r : values.References()) {
        if (!r.path.empty()) fail(CVR::Child(r.pointer, "ref"), "an asset document has no objects to refer to");
        // A component named by the reference itself takes precedence over the type the field
        // declares.
        const Type* want = r.component ? r.component : r.refType->ElementType();
        Object* target = nullptr;
        // References to the document's own path are answered from the local list. The store does
        // not have these assets yet, and asking it for a resources path still being built would be
        // refused as a cycle.
        const bool self = inBundle ? r.assetPath == sourcePath : (r.assetPath.empty() && r.resource == sourcePath);
        if (self) {
            // A reference into the document being built: its main asset or a
            // sub-asset by name.
            for (size_t i = 0; i < assets.size() && !target; ++i)
                if ((r.subName.empty() ? i == 0 : assets[i]->GetName() == r.subName) && want->FromObject(assets[i].get()))
                    target = assets[i].get();
            if (!target)
                fail(CVR::Child(r.pointer, "resource"),
                     "\"" + sourcePath + "\" has no " + (r.subName.empty() ? "main asset" : "sub-asset \"" + r.subName + "\"") +
                         " of type " + want->FullName());
        } else if (!r.assetPath.empty()) {
            std::string error;
            target = AssetBundle::ResolveAssetReference(r.assetPath, r.subName, want, error);
            if (!target) fail(CVR::Child(r.pointer, "asset"), error);
        } else if (want->DerivesFrom(assetType)) {
            std::string error;
            // May load another file and so re-enter LoadResourceText. That file stays in the store
            // even if this document fails later.
            target = AssetStore::ResolveResource(r.resource, r.subName, want, error);
            if (!target) fail(CVR::Child(r.pointer, "resource"), error);
        } else {
            if (!r.subName.empty()) fail(CVR::Child(r.pointer, "name"), "\"name\" picks a sub-asset of an asset type");
            std::string error;
            // The wanted type is no asset, so the path names a template. The target is its root
            // when the type accepts a game object, else the first component that fits.
            GameObject* go = Resources::TryLoad(r.resource, error);
            if (!go) fail(CVR::Child(r.pointer, "resource"), error);
            target = want->FromObject(go) ? static_cast<Object*>(go) : nullptr;
            for (size_t i = 0; !target && i < go->ComponentCount(); ++i)
                if (want->FromObject(go->GetComponentAt(i))) target = go->GetComponentAt(i);
            if (!target) fail(r.pointer, "template \"" + r.resource + "\" has no " + want->FullName());
        }
        if (!r.refType->SetReference(r.holder, target))
            fail(r.pointer, "a " + want->FullName() + " cannot be stored in a " + r.refType->FullName());
    }
    // Each kind checks what its fields say together (a clip's length against
    // its events, a graph's transitions against its states), references
    // resolved; the first problem fails the document at its place.
    for (size_t i = 0; i < assets.size(); ++i) {
        // Assets settle in list order: one that looks at a later sibling finds it linked but not
        // yet settled. A problem at "/m_Length" in the second asset is reported at
        // "/assets/1/fields/m_Length".
        std::vector<AssetProblem> problems;
        assets[i]->SettleContent(problems);
        if (!problems.empty())
            fail(CVR::Child(built[i].pointer, "fields") + problems.front().pointer, problems.front().message);
    }
    return assets;
}

// Keeps the stored order, but the first entry is the main asset only while that one is alive.
// Callers that serve a cached source therefore test Whole first.
std::vector<Asset*> Living(const Source& source) {
    std::vector<Asset*> out;
    for (const auto& a : source.assets)
        if (a->IsAlive()) out.push_back(a.get());
    return out;
}

// Whether none of a source's assets was destroyed: only then is it what its
// file describes (a destroyed main asset would leave a sub-asset first).
bool Whole(const Source& source) {
    // The emptiness test is needed because all_of is true for an empty range.
    return !source.assets.empty() &&
           std::all_of(source.assets.begin(), source.assets.end(), [](const auto& a) { return a->IsAlive(); });
}

}  // namespace

void AssetStoreAccess::SetSourcePath(Asset& asset, const std::string& path) { asset.m_SourcePath = path; }

bool AssetStore::IsResourcePath(const std::string& path) {
    // The scene loader's rule, and a plain relative name (no empty or "."
    // segments, no backslash, no control bytes), as inside bundles.
    return IsContainedPath(path) && IsBundleRelativePath(path);
}

std::string AssetStore::FindResourceFile(const std::string& path) {
    const std::string dir = ResourcesDir();
    // The path is checked before it is joined to the folder, so a path that leads out of it never
    // reaches the disk.
    if (dir.empty() || !IsResourcePath(path)) return {};
    std::error_code ec;
    // The order decides when several files share a name: Sword.json wins over Sword.txt.
    // LoadResourceFile comes back to the raw files when the .json turns out to be a template.
    for (const char* ext : {".json", ".txt", ".bytes", ".csv"}) {
        const std::string file = dir + "/" + path + ext;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

// Builds from text the caller has already read, as LoadAsync does with its worker's bytes. When
// the path is loaded and whole, the text is ignored and the existing assets are returned. An empty
// result with an empty error means the text was a template, not a failure.
std::vector<Asset*> AssetStore::LoadResourceText(const std::string& path, const std::string& fileName,
                                                 const std::string& text, std::string& error) {
    Store& s = TheStore();
    error.clear();
    if (auto it = s.files.find(path); it != s.files.end()) {
        if (Whole(it->second)) return Living(it->second);
        // Some of its assets were destroyed by game code: the file is built
        // again, and the survivors stay, on their own, while reached.
        if (!Living(it->second).empty()) s.runtime.push_back(std::move(it->second));
        else Free(it->second);
        // The old entry goes before the rebuild, so a failed build leaves the path unloaded
        // instead of pointing at a moved-from or emptied source.
        s.files.erase(it);
    }
    // Take A referring to B and B back to A: building B asks for A, whose mark is still set. The
    // error fails B, whose error in turn fails A, and neither is stored.
    if (s.loading.count(path)) {
        error = fileName + ": the asset refers to itself through its resource references";
        return {};
    }
    s.loading.insert(path);
    // Clears the mark on every way out, including the early return for a template and the error
    // return. A mark left behind would make later loads of the path fail as a cycle.
    struct Unmark {
        Store& s;
        const std::string& path;
        ~Unmark() { s.loading.erase(path); }
    } unmark{s, path};

    Source source;
    try {
        // The size test keeps size() - 5 from wrapping around on a shorter name, where compare
        // would throw.
        if (fileName.size() >= 5 && fileName.compare(fileName.size() - 5, 5, ".json") == 0) {
            const json doc = CVR::ParseText(text, fileName);
            // A template file is not an asset file: it has no assets.
            if (doc.is_object() && doc.contains("objects") && !doc.contains("assets")) return {};
            source.assets = BuildFromJson(doc, fileName, path, false);
        } else {
            auto asset = std::make_unique<TextAsset>(text);
            asset->SetName(LastSegment(path));
            AssetStoreAccess::SetSourcePath(*asset, path);
            source.assets.push_back(std::move(asset));
        }
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
    // Taken before the move, which empties source. The pointers stay good, since moving the vector
    // hands over the same objects.
    std::vector<Asset*> out = Living(source);
    s.files[path] = std::move(source);
    return out;
}

// Three outcomes: assets; nothing and no error, when no file exists or only a template does; or
// nothing with an error, when the path is bad or the reading or building failed.
std::vector<Asset*> AssetStore::LoadResourceFile(const std::string& path, std::string& error) {
    error.clear();
    if (!IsResourcePath(path)) {
        error = "\"" + path + "\" is not a resources path";
        return {};
    }
    Store& s = TheStore();
    // Asked before the disk, so loaded assets are still returned after their file was changed or
    // removed.
    if (auto it = s.files.find(path); it != s.files.end() && Whole(it->second)) return Living(it->second);
    const std::string file = FindResourceFile(path);
    if (file.empty()) return {};
    std::string text;
    try {
        text = ContentLoader::ReadFile(file);
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
    std::vector<Asset*> assets = LoadResourceText(path, file, text, error);
    // A template at the path: look for a raw file of the same name too.
    if (assets.empty() && error.empty() && file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
        const std::string dir = ResourcesDir();
        std::error_code ec;
        // The raw file is stored under the same path as the .json. That works because a template
        // leaves neither an entry nor a loading mark behind. The first raw file found settles the
        // result.
        for (const char* ext : {".txt", ".bytes", ".csv"}) {
            const std::string raw = dir + "/" + path + ext;
            if (!std::filesystem::is_regular_file(raw, ec)) continue;
            try {
                return LoadResourceText(path, raw, ContentLoader::ReadFile(raw), error);
            } catch (const std::exception& e) {
                error = e.what();
                return {};
            }
        }
    }
    return assets;
}

// Builds without storing: the caller owns the assets, and problems arrive as exceptions instead of
// an error text. Other resources the document refers to are still loaded into the store.
std::vector<std::unique_ptr<Asset>> AssetStore::BuildDocument(const std::string& text, const std::string& file,
                                                              const std::string& sourcePath) {
    return BuildFromJson(CVR::ParseText(text, file), file, sourcePath, false);
}

// As BuildDocument, but a reference to the document itself is recognised by its asset path, and
// the default name of the main asset loses its extension.
std::vector<std::unique_ptr<Asset>> AssetStore::BuildBundleDocument(const std::string& text, const std::string& file,
                                                                    const std::string& projectPath) {
    return BuildFromJson(CVR::ParseText(text, file), file, projectPath, true);
}

Asset* AssetStore::ResolveResource(const std::string& path, const std::string& subName, const Type* kind,
                                   std::string& error) {
    std::vector<Asset*> assets = LoadResourceFile(path, error);
    if (!error.empty()) return nullptr;
    // No assets and no error: nothing is at the path, or only a template.
    if (assets.empty()) {
        error = "no asset at resources path \"" + path + "\"";
        return nullptr;
    }
    if (subName.empty()) {
        // Without a sub-asset name only the main asset will do. If it is of the wrong kind this
        // fails, even when a sub-asset would fit, unlike Resources::Load by kind, which takes the
        // first match.
        Asset* main = assets.front();
        if (kind->FromObject(main)) return main;
        error = "the main asset of \"" + path + "\" is a " + main->GetType()->FullName() + ", not a " + kind->FullName();
        return nullptr;
    }
    // The search includes the main asset. Where names repeat, the first one of the right kind is
    // taken.
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i]->GetName() == subName && kind->FromObject(assets[i])) return assets[i];
    error = "\"" + path + "\" has no sub-asset \"" + subName + "\" of type " + kind->FullName();
    return nullptr;
}

// Makes the asset a source of its own, so it is kept or freed alone. It must not be null, because
// later passes dereference the stored pointers. Until something holds or refers to it, the next
// UnloadUnused frees it.
Asset* AssetStore::Adopt(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    Source source;
    source.assets.push_back(std::move(asset));
    TheStore().runtime.push_back(std::move(source));
    return raw;
}

// One call makes one source, so these assets are kept or freed together, while other sources of
// the same group are judged separately.
void AssetStore::AdoptGroup(const std::string& group, std::vector<std::unique_ptr<Asset>> assets) {
    Source source;
    source.assets = std::move(assets);
    TheStore().groups[group].push_back(std::move(source));
}

void AssetStore::UnloadGroup(const std::string& group) {
    Store& s = TheStore();
    auto it = s.groups.find(group);
    if (it == s.groups.end()) return;
    // Holds do not prevent this unload; Free drops them. The sources leave the store first, so a
    // call back into it during destruction no longer finds the group.
    std::vector<Source> sources = std::move(it->second);
    s.groups.erase(it);
    for (Source& src : sources) Free(src);
}

void AssetStore::Retain(Object* asset) {
    // IsAlive reads the object, so the pointer must not be stale here. Release, in contrast,
    // starts by comparing the address alone.
    if (!asset || !asset->IsAlive() || !dynamic_cast<Asset*>(asset)) {
        Log::Error("Resources.Retain: not a living asset");
        return;
    }
    ++TheStore().holds[asset];
}

void AssetStore::Release(Object* asset) {
    Store& s = TheStore();
    auto it = asset ? s.holds.find(asset) : s.holds.end();
    if (it == s.holds.end() || it->second <= 0) {
        // The pointer may be stale (its asset freed, as by Unload(true)): it
        // is named only when the slot table shows it is a living object.
        const bool living = asset && std::any_of(detail::g_ObjectSlots.begin(), detail::g_ObjectSlots.end(),
                                                 [&](const detail::ObjectSlot& slot) { return slot.object == asset; });
        Log::Error("Resources.Release: " + (living ? "'" + asset->GetName() + "'" : std::string("an object")) +
                   " has no hold to release");
        return;
    }
    // After two Retains the first Release leaves 1 and the second erases the entry, so a third one
    // is reported as an error.
    if (--it->second == 0) s.holds.erase(it);
}

int AssetStore::HoldCount(const Object* asset) {
    const Store& s = TheStore();
    auto it = s.holds.find(asset);
    return it == s.holds.end() ? 0 : it->second;
}

// A mark and sweep over whole sources; returns how many living assets were freed.
int AssetStore::UnloadUnused() {
    Store& s = TheStore();
    // Which source each asset belongs to, so reaching one keeps its source.
    std::unordered_map<const Asset*, Source*> sourceOf;
    // The index and the kept set hold addresses of sources inside the containers, so nothing may
    // be added to the store between here and the sweep.
    auto index = [&](Source& src) {
        for (auto& a : src.assets) sourceOf[a.get()] = &src;
    };
    for (auto& [path, src] : s.files) index(src);
    for (auto& [name, list] : s.groups)
        for (Source& src : list) index(src);
    for (Source& src : s.runtime) index(src);

    std::unordered_set<const Source*> kept;
    std::vector<Asset*> work;
    // Reaching one asset queues all living members of its source: a used sprite also brings in its
    // texture and whatever the other members refer to. The insert into kept lets a source through
    // once, which ends cycles between assets.
    auto reach = [&](Object* o) {
        auto* a = dynamic_cast<Asset*>(o);
        if (!a || !a->IsAlive()) return;
        auto it = sourceOf.find(a);
        if (it == sourceOf.end() || !kept.insert(it->second).second) return;
        for (auto& member : it->second->assets)
            if (member->IsAlive()) work.push_back(member.get());
    };
    for (const auto& [object, count] : s.holds)
        if (count > 0) reach(const_cast<Object*>(object));
    ReferenceWalk walk(reach);
    // Non-asset objects are roots, dormant templates included. Assets are left out here and walked
    // only once reached; otherwise two unused assets that refer to each other would keep
    // themselves loaded.
    for (const detail::ObjectSlot& slot : detail::g_ObjectSlots)
        if (slot.object && !dynamic_cast<Asset*>(slot.object)) walk.Object_(slot.object);
    while (!work.empty()) {
        // Taken off the list before the walk, since reach appends to work while the walk runs.
        Asset* a = work.back();
        work.pop_back();
        walk.Object_(a);
    }

    int freed = 0;
    // Returns true when the source was freed and its entry should go. The living are counted
    // before Free, which empties the list.
    auto sweep = [&](Source& src) {
        if (kept.count(&src)) return false;
        for (auto& a : src.assets)
            if (a->IsAlive()) ++freed;
        Free(src);
        return true;
    };
    for (auto it = s.files.begin(); it != s.files.end();) it = sweep(it->second) ? s.files.erase(it) : std::next(it);
    std::erase_if(s.runtime, sweep);
    // A bundle's freed file is built again by its next load from the bundle.
    for (auto& [name, list] : s.groups) std::erase_if(list, sweep);
    return freed;
}

void AssetStore::UnloadAll() {
    Store& s = TheStore();
    // The containers are emptied before anything is destroyed, so calls back into the store
    // meanwhile find no half-freed sources. The clear() calls are needed because a moved-from
    // container is not guaranteed to be empty.
    std::map<std::string, Source> files = std::move(s.files);
    std::map<std::string, std::vector<Source>> groups = std::move(s.groups);
    std::vector<Source> runtime = std::move(s.runtime);
    s.files.clear();
    s.groups.clear();
    s.runtime.clear();
    for (auto& [p, src] : files) Free(src);
    for (auto& [g, list] : groups)
        for (Source& src : list) Free(src);
    for (Source& src : runtime) Free(src);
    // Free has removed the holds of stored assets; this drops counts on assets the store did not
    // own.
    s.holds.clear();
    s.loading.clear();
}

// Counts assets, not sources, and leaves out those destroyed but still stored. Survivors of a
// rebuilt file are counted under runtime.
int AssetStore::LoadedCount() {
    const Store& s = TheStore();
    int n = 0;
    auto count = [&](const Source& src) {
        for (const auto& a : src.assets)
            if (a->IsAlive()) ++n;
    };
    for (const auto& [p, src] : s.files) count(src);
    for (const auto& [g, list] : s.groups)
        for (const Source& src : list) count(src);
    for (const Source& src : s.runtime) count(src);
    return n;
}

}  // namespace engine
