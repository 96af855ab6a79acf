#pragma once
// TarvoSettings — the advert service's build settings: the application key
// both plug-ins are started with and the nine placement ids (promotion ids
// 1-3, full-screen ids 1-3, video ids 1-3, in that order). GameConfig::Load
// checks their form; neither is ever logged. Both throw, as
// GameConfig::GetBuildSetting does, while no configuration is loaded.

#include <cstddef>
#include <string>

class TarvoSettings {
public:
    TarvoSettings() = delete;

    enum Placement : size_t {
        Promotion1 = 0, Promotion2, Promotion3,
        FullScreen1, FullScreen2, FullScreen3,
        Video1, Video2, Video3,
        PlacementCount,
    };

    static std::string AppKey();
    static std::string PlacementId(Placement placement);
};
