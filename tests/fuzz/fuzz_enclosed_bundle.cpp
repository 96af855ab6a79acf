// An envelope container from outside: the directory is read, the enclosed
// file found and DecryptAssetBundle run on it with the content pack's test
// keys. A payload that decrypts must carry a valid signature; its inner
// bytes are read as a container in turn.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "assets/bundles/BundleKeys.h"
#include "assets/bundles/EnclosedAssetBundle.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "foundation/config/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Zestrun::BundleKeys* keys = [] {
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        return &Zestrun::BundleKeys::Current();
    }();
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    const auto directory = engine::ReadBundleDirectory(bytes, error);
    // Inputs that are no container are tried as a bare payload too.
    std::span<const uint8_t> payload = bytes;
    std::string name = "staticdata";
    if (directory) {
        name = directory->name;
        const std::string asset = Zestrun::EnclosedAssetName(name);
        for (const auto& f : directory->files)
            if (f.kind == engine::BundlePayloadKind::RawBytes && !f.objects.empty() && f.objects[0].name == asset)
                payload = engine::BundleDirectory::Payload(bytes, f.offset, f.length);
    }
    const auto inner = Zestrun::DecryptAssetBundle(payload, 1, name, *keys);
    if (inner) (void)engine::ReadBundleDirectory(*inner, error);
    return 0;
}
