/*
 * Turns the bundle list and the content documents into container bytes, in memory first and on
 * disk only through PackTo and WriteStored. Pack works in passes: it reads and expands the whole
 * list, checks the dependencies, and then writes each bundle knowing which files it may refer to.
 * PackStored starts from the content instead, collecting the asset paths that components want from
 * a stored bundle. Both feed AddFile, which derives the object list from a document but packs the
 * file's text unchanged. Fail throws, so a problem in one bundle ends the whole run and no bundles
 * are returned.
 */
#include "engine/content/bundle/BundlePacker.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentValueReader.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/app/Application.h"
#include "engine/io/AtomicWrite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kResourcesPrefix = "Assets/Resources/";
constexpr const char* kBundledPrefix = "Assets/Bundled/";

const char* kEngineVersionFolder() { return Application::engineVersion(); }

struct Declared {
    std::string name;
    std::vector<std::string> files;   // project paths, folders expanded
    std::vector<std::string> scenes;  // project paths, folders expanded
    std::vector<std::string> dependencies;
    std::string main;                 // project path of the main file, or ""
};

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw ArgumentException("bundles.json: " + where + ": " + message);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The file a project path names, or a failure.
fs::path FileOf(const std::string& contentDir, const std::string& projectPath, const std::string& where) {
    // Maps "Assets/Resources/Units/Robot.json" to "resources/Units/Robot.json" under the content
    // folder. Fail does not return, so base is set whenever the last line is reached.
    std::string rest;
    fs::path base;
    if (StartsWith(projectPath, kResourcesPrefix)) {
        rest = projectPath.substr(std::char_traits<char>::length(kResourcesPrefix));
        base = fs::path(contentDir) / "resources";
    } else if (StartsWith(projectPath, kBundledPrefix)) {
        rest = projectPath.substr(std::char_traits<char>::length(kBundledPrefix));
        base = fs::path(contentDir) / "bundled";
    } else {
        Fail(where, "\"" + projectPath + "\" is not under Assets/Resources/ or Assets/Bundled/");
    }
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    // Trailing slashes are gone by now, so a folder may be given as "Assets/Bundled/Units/"; with
    // them the empty last segment would be refused. "Assets/Bundled/" alone leaves nothing and
    // fails.
    if (rest.empty() || !IsBundleRelativePath(rest)) Fail(where, "\"" + projectPath + "\" is not a relative name");
    return base / rest;
}

// Filters only what a folder brings in; a file listed by itself is taken whatever its extension.
// The comparison is case-sensitive, so ".JSON" is passed over.
bool IsPackedExtension(const std::string& ext) {
    return ext == ".json" || ext == ".txt" || ext == ".bytes" || ext == ".csv";
}

// A listed path: a file as it is, a folder as every packable file below it
// in byte-wise order of their project paths.
std::vector<std::string> Expand(const std::string& contentDir, const std::string& projectPath, const std::string& where) {
    const fs::path file = FileOf(contentDir, projectPath, where);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return {projectPath};
    if (!fs::is_directory(file, ec)) Fail(where, "\"" + projectPath + "\" does not exist");
    std::string prefix = projectPath;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    // Directory iteration has no fixed order, so the set is what gives the result a stable one.
    // std::string compares its bytes as unsigned values, which makes that order byte-wise.
    std::set<std::string> found;
    for (auto it = fs::recursive_directory_iterator(file, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsPackedExtension(it->path().extension().string())) continue;
        found.insert(prefix + "/" + fs::relative(it->path(), file, ec).generic_string());
    }
    return {found.begin(), found.end()};
}

// A missing key counts as an empty list, while a present key of another kind, null included,
// fails. Empty strings are refused too.
std::vector<std::string> Strings(const json& spec, const char* key, const std::string& where) {
    std::vector<std::string> out;
    auto it = spec.find(key);
    if (it == spec.end()) return out;
    if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be an array of strings");
    for (const json& v : *it) {
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(where, std::string("\"") + key + "\" must be an array of strings");
        out.push_back(v.get<std::string>());
    }
    return out;
}

// Every {"asset": path} reference of a document.
void CollectAssetReferences(const json& v, std::vector<std::string>& out) {
    if (v.is_object()) {
        // An object that holds a reference is still searched further, since its other members may
        // hold more. An "asset" value that is not a string is no reference itself, but is
        // descended into like the rest.
        if (auto a = v.find("asset"); a != v.end() && a->is_string()) out.push_back(a->get<std::string>());
        for (const auto& item : v.items()) CollectAssetReferences(item.value(), out);
    } else if (v.is_array()) {
        for (const json& e : v) CollectAssetReferences(e, out);
    }
}

std::string Stem(const std::string& projectPath) { return fs::path(projectPath).stem().string(); }

// "prefab/units" becomes "prefab-units.bytes". The mapping is not one to one: "a/b" and "a-b" both
// give "a-b.bytes", which is why Pack keeps a map of container names.
std::string ContainerFileName(std::string bundleName) {
    std::replace(bundleName.begin(), bundleName.end(), '/', '-');
    return bundleName + ".bytes";
}

// Reads a content document of the bundle `where`, refusing {"asset": path}
// references to files it cannot see.
json ReadDocument(const std::string& contentDir, const std::string& projectPath, const std::set<std::string>& visible,
                  const std::string& where, std::string& text) {
    // text goes back to the caller exactly as read, and that is what gets packed; the parsed
    // document serves the checks and, in AddFile, the object list.
    text = ContentLoader::ReadFile(FileOf(contentDir, projectPath, where).string());
    json doc = ContentValueReader::ParseText(text, projectPath);
    std::vector<std::string> refs;
    CollectAssetReferences(doc, refs);
    for (const std::string& r : refs)
        if (!visible.count(r))
            Fail(where, projectPath + " refers to \"" + r + "\", which is in neither the bundle nor its dependencies");
    return doc;
}

// Adds one content file with the objects its payload builds.
void AddFile(AssetBundleWriter& writer, const std::string& contentDir, const std::string& f,
             const std::set<std::string>& visible, const std::string& where) {
    std::string text;
    std::vector<BundleObjectEntry> objects;
    BundlePayloadKind kind = BundlePayloadKind::RawBytes;
    if (fs::path(f).extension() == ".json") {
        kind = BundlePayloadKind::Document;
        const json doc = ReadDocument(contentDir, f, visible, where, text);
        // "assets" is tested first, so a document holding both arrays is listed by its assets
        // alone.
        if (doc.is_object() && doc.contains("assets") && doc["assets"].is_array()) {
            for (size_t i = 0; i < doc["assets"].size(); ++i) {
                const json& a = doc["assets"][i];
                if (!a.is_object() || !a.contains("type") || !a["type"].is_string())
                    Fail(where, f + ": asset " + std::to_string(i) + " needs \"type\"");
                // Only the first asset may go unnamed; it takes the file's stem, so
                // "Assets/Resources/Units/Robot.json" gives "Robot". A later one gets an empty
                // string here and fails on the next check. A name written as an empty string fails
                // as well, even for the first asset.
                std::string name = a.contains("name") && a["name"].is_string() ? a["name"].get<std::string>()
                                                                              : (i == 0 ? Stem(f) : "");
                if (name.empty()) Fail(where, f + ": sub-asset " + std::to_string(i) + " needs \"name\"");
                objects.push_back({name, a["type"].get<std::string>()});
            }
        } else if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
            for (const json& o : doc["objects"]) {
                if (!o.is_object() || !o.contains("name") || !o["name"].is_string())
                    Fail(where, f + ": every root object needs \"name\"");
                objects.push_back({o["name"].get<std::string>(), "GameObject"});
            }
        } else {
            Fail(where, f + ": neither a template (\"objects\") nor an asset document (\"assets\")");
        }
        // Reached with an empty "assets" or "objects" array. ReadBundleDirectory refuses a file
        // that lists no object, so this stops it while the project path can still be named.
        if (objects.empty()) Fail(where, f + ": the document builds nothing");
    } else {
        text = ContentLoader::ReadFile(FileOf(contentDir, f, where).string());
        objects.push_back({Stem(f), "TextAsset"});
    }
    writer.AddFile(f, kind, std::move(objects), std::vector<uint8_t>(text.begin(), text.end()));
}

// Every asset path of a component whose fields load it from a bundle
// stored in the resources ("dynLoadMethod": "LOAD_ASSET_BUNDLE" or 1).
void CollectStoredBundleReferences(const json& v, std::set<std::string>& out) {
    if (v.is_object()) {
        // Both settings must stand in the same "fields" object to count. That object may lie at
        // any depth, since the walk goes on through every member and array element.
        auto fields = v.find("fields");
        if (fields != v.end() && fields->is_object()) {
            auto method = fields->find("dynLoadMethod");
            auto path = fields->find("assetPath");
            const bool bundled = method != fields->end() &&
                                 ((method->is_string() && method->get<std::string>() == "LOAD_ASSET_BUNDLE") ||
                                  (method->is_number_integer() && method->get<int64_t>() == 1));
            if (bundled && path != fields->end() && path->is_string()) out.insert(path->get<std::string>());
        }
        for (const auto& item : v.items()) CollectStoredBundleReferences(item.value(), out);
    } else if (v.is_array()) {
        for (const json& e : v) CollectStoredBundleReferences(e, out);
    }
}

}  // namespace

std::vector<PackedBundle> BundlePacker::Pack(const std::string& contentDir) {
    const std::string listFile = (fs::path(contentDir) / "bundles" / "bundles.json").string();
    const json list = ContentValueReader::ParseText(ContentLoader::ReadFile(listFile), listFile);
    if (!list.is_object() || !list.contains("bundles") || !list["bundles"].is_array())
        Fail("/", "expected {\"bundles\": [...]}");
    std::vector<Declared> declared;
    // Holds the index into declared. Each entry of the list is either pushed there or ends the
    // packing, so positions in the JSON array and in declared stay in step.
    std::map<std::string, size_t> byName;
    std::map<std::string, std::string> containers;  // container file name -> bundle name
    for (size_t i = 0; i < list["bundles"].size(); ++i) {
        const json& spec = list["bundles"][i];
        std::string where = "/bundles/" + std::to_string(i);
        if (!spec.is_object()) Fail(where, "expected a bundle description");
        for (const auto& item : spec.items())
            if (item.key() != "name" && item.key() != "files" && item.key() != "scenes" &&
                item.key() != "dependencies" && item.key() != "main")
                Fail(where, "unknown key \"" + item.key() + "\"");
        if (!spec.contains("name") || !spec["name"].is_string() || spec["name"].get<std::string>().empty())
            Fail(where, "a bundle needs \"name\"");
        Declared d;
        d.name = spec["name"].get<std::string>();
        where += " (" + d.name + ")";
        if (!byName.emplace(d.name, i).second) Fail(where, "the name is declared twice");
        // The name becomes the container's file name ("/" turned to "-"): a
        // plain relative name, and no two bundles may write the same file.
        if (!IsBundleRelativePath(d.name) || !IsBundleText(d.name)) Fail(where, "the name is not a container name");
        if (!containers.emplace(ContainerFileName(d.name), d.name).second)
            Fail(where, "the name gives the same container file as \"" + containers[ContainerFileName(d.name)] + "\"");
        // Shared by files and scenes, so no path can be both, which ReadBundleDirectory would
        // refuse as well. It also catches a file listed by itself and again through its folder.
        std::set<std::string> seen;
        for (const std::string& p : Strings(spec, "files", where))
            for (const std::string& f : Expand(contentDir, p, where)) {
                if (!seen.insert(f).second) Fail(where, "\"" + f + "\" is listed twice");
                d.files.push_back(f);
            }
        for (const std::string& p : Strings(spec, "scenes", where))
            for (const std::string& f : Expand(contentDir, p, where)) {
                // Expand also takes ".txt", ".bytes" and ".csv" files from a folder, so a scene
                // folder holding one of these fails instead of skipping it.
                if (fs::path(f).extension() != ".json") Fail(where, "scene \"" + f + "\" is not a .json document");
                if (!seen.insert(f).second) Fail(where, "\"" + f + "\" is listed twice");
                d.scenes.push_back(f);
            }
        d.dependencies = Strings(spec, "dependencies", where);
        if (auto m = spec.find("main"); m != spec.end()) {
            if (!m->is_string()) Fail(where, "\"main\" must be a project path");
            d.main = m->get<std::string>();
            // Compared with the expanded files, so main may name a file that came in through a
            // folder; a scene or the folder itself does not count.
            if (std::find(d.files.begin(), d.files.end(), d.main) == d.files.end())
                Fail(where, "main file \"" + d.main + "\" is not one of its files");
        }
        declared.push_back(std::move(d));
    }

    // Dependencies must exist and form no cycle; each bundle may refer to
    // the files of everything it depends on, directly or further down.
    for (const Declared& d : declared)
        for (const std::string& dep : d.dependencies)
            if (!byName.count(dep)) Fail(d.name, "unknown dependency \"" + dep + "\"");
    std::vector<int> state(declared.size(), 0);  // 0 new, 1 on the path, 2 done
    // Depth-first walk in which path holds the names from the starting bundle down to the current
    // one. If "a" needs "b" and "b" needs "a", the third call finds "a" in state 1 and the message
    // reads "a -> b -> a". State 2 lets a dependency shared by several bundles be walked once.
    std::function<void(size_t, std::vector<std::string>&)> visit = [&](size_t i, std::vector<std::string>& path) {
        if (state[i] == 2) return;
        path.push_back(declared[i].name);
        if (state[i] == 1) {
            std::string cycle;
            for (const std::string& n : path) cycle += (cycle.empty() ? "" : " -> ") + n;
            Fail(declared[i].name, "dependency cycle " + cycle);
        }
        state[i] = 1;
        // The loop above has proved that every dependency is declared. Without it, byName[dep]
        // would insert an unknown name with index 0 and walk the first bundle instead.
        for (const std::string& dep : declared[i].dependencies) visit(byName[dep], path);
        state[i] = 2;
        path.pop_back();
    };
    for (size_t i = 0; i < declared.size(); ++i) {
        std::vector<std::string> path;
        visit(i, path);
    }
    // Collects the files of root and of everything it depends on. done keeps a bundle reached by
    // two routes from being handled twice; root itself goes in first, so references within one
    // bundle are allowed.
    auto reachableFiles = [&](size_t root) {
        std::set<std::string> files;
        std::set<size_t> done;
        std::vector<size_t> work{root};
        while (!work.empty()) {
            const size_t i = work.back();
            work.pop_back();
            if (!done.insert(i).second) continue;
            // Scenes are served by name, never loaded as an {"asset"}.
            files.insert(declared[i].files.begin(), declared[i].files.end());
            for (const std::string& dep : declared[i].dependencies) work.push_back(byName[dep]);
        }
        return files;
    };

    std::vector<PackedBundle> out;
    for (size_t bi = 0; bi < declared.size(); ++bi) {
        const Declared& d = declared[bi];
        const std::set<std::string> visible = reachableFiles(bi);
        AssetBundleWriter writer(d.name);
        // Files must be added in the order of d.files, because the main index set below is a
        // position in that list.
        for (const std::string& f : d.files) AddFile(writer, contentDir, f, visible, d.name);
        // A scene is read for its reference check and its text; the parsed document is dropped,
        // and no object list is passed on for it.
        for (const std::string& sc : d.scenes) {
            std::string text;
            ReadDocument(contentDir, sc, visible, d.name, text);
            writer.AddScene(sc, std::vector<uint8_t>(text.begin(), text.end()));
        }
        if (!d.main.empty())
            writer.SetMainFile(static_cast<int32_t>(std::find(d.files.begin(), d.files.end(), d.main) - d.files.begin()));
        PackedBundle packed;
        packed.name = d.name;
        packed.fileName = ContainerFileName(d.name);
        packed.bytes = writer.Write();
        packed.dependencies = d.dependencies;
        out.push_back(std::move(packed));
    }
    return out;
}

std::vector<PackedBundle> BundlePacker::PackStored(const std::string& contentDir) {
    // Documents of scenes, resources and bundled files that may hold
    // references; the stored bundles themselves are not read.
    std::set<std::string> paths;
    std::error_code ec;
    for (const char* folder : {"scenes", "resources", "bundled"}) {
        const fs::path root = fs::path(contentDir) / folder;
        if (!fs::is_directory(root, ec)) continue;
        std::set<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json") files.insert(it->path());
        for (const fs::path& file : files)
            CollectStoredBundleReferences(ContentValueReader::ParseText(ContentLoader::ReadFile(file.string()), file.string()),
                                          paths);
    }
    std::vector<PackedBundle> out;
    // The order of the set fixes the order of the result, and an asset path wanted by many
    // components is packed once.
    for (const std::string& assetPath : paths) {
        const std::string where = "stored bundle of " + assetPath;
        if (assetPath.rfind("Assets/", 0) != 0) Fail(where, "the asset path does not begin with \"Assets/\"");
        // 7 is the length of "Assets/". "Assets/Resources/Units/Robot.json" becomes
        // "Resources/Units/Robot", which serves as the bundle's name and, with ".bytes" added, as
        // the end of its file name.
        std::string rest = assetPath.substr(7);
        if (const size_t dot = rest.rfind('.'); dot != std::string::npos) rest.erase(dot);
        // A stored bundle holds its one file and may refer to nothing else.
        const std::set<std::string> visible{assetPath};
        AssetBundleWriter writer(rest);
        AddFile(writer, contentDir, assetPath, visible, where);
        writer.SetMainFile(0);
        PackedBundle packed;
        packed.name = rest;
        packed.fileName = std::string("Android/") + kEngineVersionFolder() + "/" + rest + ".bytes";
        packed.bytes = writer.Write();
        out.push_back(std::move(packed));
    }
    return out;
}

std::vector<PackedBundle> BundlePacker::PackTo(const std::string& contentDir, const std::string& outDir) {
    // Packing finishes before anything is written, so a fault in the list or the content leaves
    // the output folder untouched. Writing then goes file by file, and a failed write leaves the
    // containers before it in place.
    std::vector<PackedBundle> packed = Pack(contentDir);
    const fs::path dir = fs::path(outDir) / "AssetBundle";
    std::error_code ec;
    // One folder is enough, because ContainerFileName has turned every "/" of a bundle name into
    // "-".
    fs::create_directories(dir, ec);
    for (const PackedBundle& b : packed) {
        std::string error;
        if (!AtomicWrite(dir / b.fileName, std::string_view(reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size()),
                         &error))
            throw ArgumentException("bundletool: cannot write " + (dir / b.fileName).string() + ": " + error);
    }
    return packed;
}

std::vector<PackedBundle> BundlePacker::WriteStored(const std::string& contentDir) {
    // All documents are read before the first container is written. The containers land in a
    // folder PackStored searches, but they end in ".bytes", so a later run does not read them as
    // documents.
    std::vector<PackedBundle> stored = PackStored(contentDir);
    for (const PackedBundle& b : stored) {
        const fs::path file = fs::path(contentDir) / "resources" / b.fileName;
        std::error_code ec;
        // fileName contains folders, "Android/" and the engine version among them, so the parent
        // is created for each file. The error code is not examined; a failure of AtomicWrite is
        // what gets reported.
        fs::create_directories(file.parent_path(), ec);
        std::string error;
        if (!AtomicWrite(file, std::string_view(reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size()), &error))
            throw ArgumentException("bundletool: cannot write " + file.string() + ": " + error);
    }
    return stored;
}

}  // namespace engine
