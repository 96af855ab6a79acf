#pragma once
// engine::BundlePacker — packs the bundles a content folder declares in
// "bundles/bundles.json" into containers (the content tool bundletool runs
// it; tests run it on fixtures).
//
//     {"bundles": [
//       {"name": "prefab/units",
//        "files": ["Assets/Bundled/Units", "Assets/Resources/Units/Robot.json"],
//        "scenes": ["Assets/Bundled/Scenes/Demo.json"],
//        "dependencies": ["prefab/common"],
//        "main": "Assets/Resources/Units/Robot.json"}]}
//
// "files" and "scenes" are project paths of files or folders
// ("Assets/Resources/..." under content/resources, "Assets/Bundled/..."
// under content/bundled); a folder takes every file below it in byte-wise
// path order. ".json" files are content documents, ".txt", ".bytes" and
// ".csv" raw bytes. The packer refuses unknown keys, a bundle name that is
// not a plain relative name or that gives the container file of another
// ("a/b" and "a-b"), paths outside those two folders or with "..", missing
// files, a file listed twice, a main file not in the bundle, unknown or
// cyclic dependencies, and any {"asset": path} reference to a file that is
// neither in the bundle nor in one of its dependencies (directly or further
// down; a scene is no such file). The same content gives the same bytes on
// every run. It also packs the bundles that campaign references read from
// the resources folder (PackStored).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PackedBundle {
    std::string name;            // the bundle's name ("prefab/units")
    std::string fileName;        // its container file ("prefab-units.bytes")
    std::vector<uint8_t> bytes;  // the container
    std::vector<std::string> dependencies;  // names of the bundles it needs directly, as declared
};

class BundlePacker {
public:
    // Packs every bundle of "<contentDir>/bundles/bundles.json", in the
    // order listed. Throws ArgumentException naming the bundle and the
    // problem.
    static std::vector<PackedBundle> Pack(const std::string& contentDir);
    // Packs and writes each container to "<outDir>/AssetBundle/<fileName>"
    // (atomically); returns what was written.
    static std::vector<PackedBundle> PackTo(const std::string& contentDir, const std::string& outDir);

    // The bundles stored as text assets in the resources: one for each
    // asset path that a component of the content's documents loads with
    // "dynLoadMethod": "LOAD_ASSET_BUNDLE", holding that one file as its
    // main file (it may refer to no other bundle). Its fileName is
    // "Android/<engine version>/<path without "Assets/" and extension>.bytes",
    // below the resources folder, where such a reference reads it.
    static std::vector<PackedBundle> PackStored(const std::string& contentDir);
    // Packs them and writes each into the content's resources folder.
    static std::vector<PackedBundle> WriteStored(const std::string& contentDir);
};

}  // namespace engine
