#pragma once
// engine::AssetBundleWriter — writes a bundle container (see
// BundleDirectory.h for the layout).
//
// Files and scenes are written in the order they were added, payloads in
// the same order right after the directory, so the same input gives the same
// bytes on every run. The writer refuses what the reader would refuse
// (paths that are not relative names, duplicate paths, texts longer than a
// u16 length, a raw-bytes file with other than one object), so whatever it
// writes opens.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/bundle/BundleDirectory.h"

namespace engine {

class AssetBundleWriter {
public:
    explicit AssetBundleWriter(std::string bundleName);

    // Adds a content file with the objects its payload builds (the first is
    // its main object). Throws ArgumentException on a path or entry the
    // container cannot hold.
    void AddFile(const std::string& path, BundlePayloadKind kind, std::vector<BundleObjectEntry> objects,
                 std::vector<uint8_t> payload);
    // Adds a scene document.
    void AddScene(const std::string& path, std::vector<uint8_t> payload);
    // Marks a file, by index in adding order, as the bundle's main file
    // (-1: none).
    void SetMainFile(int32_t index);

    // The container bytes.
    std::vector<uint8_t> Write() const;

private:
    struct Pending {
        BundleFileEntry entry;         // directory entry; offset and length set on writing
        std::vector<uint8_t> payload;  // the file's bytes
    };
    struct PendingScene {
        std::string path;              // project path
        std::vector<uint8_t> payload;  // the scene document
    };
    void CheckPath(const std::string& path) const;

    std::string m_Name;                 // the bundle's name
    std::vector<Pending> m_Files;       // files in adding order
    std::vector<PendingScene> m_Scenes; // scenes in adding order
    int32_t m_MainFile = -1;            // index of the main file, or -1
};

}  // namespace engine
