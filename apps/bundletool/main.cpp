// bundletool — packs the bundles a content folder declares.
//
//   bundletool build --content DIR --out DIR
//
// Writes each bundle of DIR/bundles/bundles.json to
// OUT/AssetBundle/<name with "/" as "-">.bytes, byte-identical on every run,
// and the bundles that campaign references load from the resources folder
// to DIR/resources/Android/<engine version>/<asset path>.bytes.
// Exit codes: 0 when every bundle was written, 1 when the declaration or a
// file is refused (the message names it), 2 for bad arguments.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/content/bundle/BundlePacker.h"

int main(int argc, char** argv) {
    const char* usage = "usage: bundletool build --content DIR --out DIR\n";
    std::string content, out;
    if (argc < 2 || std::string(argv[1]) != "build") {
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
        for (const engine::PackedBundle& b : engine::BundlePacker::PackTo(content, out))
            std::printf("%s: %zu bytes -> AssetBundle/%s\n", b.name.c_str(), b.bytes.size(), b.fileName.c_str());
        for (const engine::PackedBundle& b : engine::BundlePacker::WriteStored(content))
            std::printf("%s: %zu bytes -> resources/%s\n", b.name.c_str(), b.bytes.size(), b.fileName.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundletool: %s\n", e.what());
        return 1;
    }
    return 0;
}
