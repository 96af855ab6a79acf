// brawlden — the headless game. Boots the engine, loads a scene from the
// content folder by name, runs it for a number of frames or seconds and
// prints what ran.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::string scene;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) scene = argv[++i];
    engine::Log::Error("brawlden: the engine is not built yet; cannot load scene '" + scene + "'");
    return 1;
}
