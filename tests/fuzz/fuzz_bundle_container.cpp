// Feeds arbitrary bytes to the bundle directory reader. It either refuses
// them with a message, or hands out a directory whose payload ranges all lie
// inside the data; such a directory, written again with the same payloads,
// reads back to the same entries. The bytes are then opened as a bundle in
// a fresh Application and everything in it is loaded: every file, its main
// asset and every scene. A file or scene may fail (logged), never crash or
// leak; the Application ends with the input, so memory never piles up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/content/assets/Sprite.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneBuilder.h"

// The asset kinds a bundle may list; naming them links their registrations
// into this binary.
static const engine::Type* const kKinds[] = {engine::TypeOf<engine::Texture2D>(), engine::TypeOf<engine::Sprite>(),
                                             engine::TypeOf<engine::TextAsset>()};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    auto dir = engine::ReadBundleDirectory(bytes, error);
    if (!dir) {
        if (error.empty()) std::abort();
        return 0;
    }
    auto payload = [&](uint64_t offset, uint64_t length) {
        if (offset > size || length > size - offset) std::abort();
        auto p = engine::BundleDirectory::Payload(bytes, offset, length);
        return std::vector<uint8_t>(p.begin(), p.end());
    };
    engine::AssetBundleWriter writer(dir->name);
    for (const auto& f : dir->files) writer.AddFile(f.path, f.kind, f.objects, payload(f.offset, f.length));
    for (const auto& s : dir->scenes) writer.AddScene(s.path, payload(s.offset, s.length));
    writer.SetMainFile(dir->mainFile);
    const std::vector<uint8_t> again = writer.Write();
    auto back = engine::ReadBundleDirectory(again, error);
    if (!back || back->files.size() != dir->files.size() || back->scenes.size() != dir->scenes.size() ||
        back->mainFile != dir->mainFile)
        std::abort();
    for (size_t i = 0; i < dir->files.size(); ++i) {
        if (back->files[i].path != dir->files[i].path || back->files[i].objects.size() != dir->files[i].objects.size() ||
            back->files[i].length != dir->files[i].length)
            std::abort();
    }

    engine::Application app;
    engine::LogCapture log;  // refused files and scenes are logged, not printed
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size));
    if (!bundle) return 0;  // an object type that is not registered
    bundle->mainAsset();
    bundle->LoadAllAssets(engine::TypeOf<engine::Asset>());
    bundle->LoadAllAssets(engine::TypeOf<engine::GameObject>());
    bundle->LoadAllAssets(engine::TypeOf<engine::Component>());
    for (const std::string& scene : bundle->GetAllScenePaths()) {
        engine::SceneBuilder builder;
        std::string sceneError;
        engine::AssetBundle::BuildScene(scene, builder, sceneError);
    }
    bundle->Unload(true);
    return 0;
}
