// bundletool — packs and checks the bundles a content folder declares.
//
//   bundletool build  --content DIR --out DIR
//   bundletool verify --content DIR --out DIR
//
// build writes the delivery set of DIR/bundles/bundles.json to
// OUT/AssetBundle/ (each bundle as <name with "/" as "-">.bytes, enclosed
// where the configuration says, its .manifest, and the signed
// ABManifest.csv), byte-identical on every run, and the bundles that
// campaign references load from the resources folder to
// DIR/resources/Android/<engine version>/<asset path>.bytes.
// verify checks a written set with the game's own readers (table,
// hashes, CRCs, envelopes, manifests).
// Exit codes: 0 when done (verify: the set is sound), 1 when the declaration,
// a file or a key is refused or the set fails a check (each message names
// it), 2 for bad arguments. No key is ever printed.
#include <cstdio>
#include <exception>
#include <string>

#include "apps/bundletool/delivery/DeliverySet.h"
#include "engine/content/bundle/BundlePacker.h"

int main(int argc, char** argv) {
    const char* usage = "usage: bundletool build|verify --content DIR --out DIR\n";
    std::string content, out;
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command != "build" && command != "verify") {
        std::fputs(usage, stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--content" || arg == "--out") && i + 1 < argc) {
            (arg == "--content" ? content : out) = argv[++i];
        } else {
            std::fprintf(stderr, "bundletool: unknown argument \"%s\"\n%s", arg.c_str(), usage);
            return 2;
        }
    }
    if (content.empty() || out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        const delivery::DeliveryKeys keys = delivery::DeliverySet::LoadKeys(content);
        if (command == "verify") {
            const auto failures = delivery::DeliverySet::Verify(out, keys.keys, keys.enclosedNames);
            for (const auto& f : failures) std::fprintf(stderr, "bundletool: %s\n", f.c_str());
            if (!failures.empty()) return 1;
            std::printf("delivery set at %s/AssetBundle is sound\n", out.c_str());
            return 0;
        }
        for (const delivery::DeliveredFile& f : delivery::DeliverySet::BuildTo(content, out, keys))
            std::printf("%s: %zu bytes -> AssetBundle/%s\n", f.bundleName.empty() ? "table" : f.bundleName.c_str(),
                        f.bytes.size(), f.fileName.c_str());
        for (const engine::PackedBundle& b : engine::BundlePacker::WriteStored(content))
            std::printf("%s: %zu bytes -> resources/%s\n", b.name.c_str(), b.bytes.size(), b.fileName.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundletool: %s\n", e.what());
        return 1;
    }
    return 0;
}
