#pragma once
// engine::AssetStore — owns every asset of the running Application: those
// read from resources files, those built from bundles, and those made at
// run time (Sprite::Create).
//
// Rules it keeps:
// - One object per source: loading a path again gives the same objects for
//   as long as they live. A resources file is read and built once; a
//   missing file is remembered as missing for no time at all (the next load
//   looks again), so content added while running is found.
// - Holds are counted per asset (Retain/Release). UnloadUnused frees every
//   asset that no hold and no reflected field of a living object reaches,
//   directly or through other reached assets (a held sprite keeps its
//   texture). A freed asset's Refs test false; loading its path builds it
//   anew. Templates are not assets: they stay until the Application ends.
// - Creating or destroying an Application frees every asset.
//
// Resources and AssetBundle are the public faces; this is their shared
// store. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"

namespace engine {

class Type;

class AssetStore {
public:
    // The assets of the resources file at `path` (without extension), main
    // asset first, built on first use. An empty result with `error` empty
    // means no such file; with `error` set, the file is malformed.
    static std::vector<Asset*> LoadResourceFile(const std::string& path, std::string& error);
    // The same for a file whose text was read already (background loads):
    // `text` holds the bytes and `fileName` the file they came from.
    static std::vector<Asset*> LoadResourceText(const std::string& path, const std::string& fileName,
                                                const std::string& text, std::string& error);
    // Where the file of a resources path is, or "" when there is none:
    // "<path>.json" when it is an asset document, else "<path>.txt",
    // ".bytes" or ".csv" (in that order) read as a text asset.
    static std::string FindResourceFile(const std::string& path);
    // Whether `path` is a resources path: not empty, relative, no "..",
    // "." or empty segment, no "\".
    static bool IsResourcePath(const std::string& path);

    // Builds the assets of an asset document (a JSON text with "assets"),
    // main first. `file` names it in errors; `sourcePath` is recorded on each
    // asset and resolves {"resource": sourcePath} references to the same
    // document. Throws
    // ContentError.
    static std::vector<std::unique_ptr<Asset>> BuildDocument(const std::string& text, const std::string& file,
                                                             const std::string& sourcePath);
    // The same for a document of a bundle: `projectPath` is recorded and
    // resolves {"asset": projectPath} references to the same document.
    static std::vector<std::unique_ptr<Asset>> BuildBundleDocument(const std::string& text, const std::string& file,
                                                                   const std::string& projectPath);
    // Resolves a content reference {"resource": path [, "name": sub]} to an
    // asset of `kind` (derived kinds match): the main asset, or the
    // asset of that name (the main asset answers to its name too). Null
    // with `error` set when there is none.
    static Asset* ResolveResource(const std::string& path, const std::string& subName, const Type* kind,
                                  std::string& error);

    // Takes ownership of an asset made at run time.
    static Asset* Adopt(std::unique_ptr<Asset> asset);
    // Takes ownership of the assets of one file built elsewhere (bundles);
    // they are kept and freed together, and `group` lets the owner free all
    // of its files with UnloadGroup.
    static void AdoptGroup(const std::string& group, std::vector<std::unique_ptr<Asset>> assets);
    // Frees every asset adopted with that group.
    static void UnloadGroup(const std::string& group);

    // Counted holds. Releasing an asset with no hold changes nothing and logs
    // an error; an object that is not a living asset is refused with an error.
    static void Retain(Object* asset);
    static void Release(Object* asset);
    static int HoldCount(const Object* asset);

    // Frees every asset no hold and no reflected reference of a living
    // object reaches; returns how many were freed.
    static int UnloadUnused();
    // Frees every asset and forgets every file (the Application's reset).
    static void UnloadAll();
    // Number of living assets in the store.
    static int LoadedCount();
};

}  // namespace engine
