#pragma once
// UVScrollerRawImage — slides the texture rectangle of the raw image on its
// object, on real time, so it keeps moving while the game stands still
// (time scale 0). The offset is a function of the real time since start-up,
// wrapped into the rectangle's own size, so scrollers of equal speed stay in
// step. Stopped until Play (or playOnAwake before the first frame).

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class RawImage;
}

class UVScrollerRawImage : public engine::Component {
    BD_REFLECT_OBJECT(UVScrollerRawImage)
public:
    bool play = false;                 // scrolling
    float uscrollSpeed = 0;            // texture units per second of real time, horizontally
    float vscrollSpeed = 0;            // per second, vertically
    bool playOnAwake = false;          // play from the first frame
    engine::Ref<engine::RawImage> image;  // the raw image on the same object, found at creation

    // The texture rectangle back at (0, 0), keeping its size.
    void Reset();
    void Play() { play = true; }
    void Stop() { play = false; }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
};
