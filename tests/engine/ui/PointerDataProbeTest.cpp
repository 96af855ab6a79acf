// Pointer data outlives frames (a drag, a still pointer keeping its last
// hit): what it says about the raycaster that made a hit must read as none
// once that raycaster is gone, never as freed memory.

#include <functional>

#include "ModuleFixture.h"

namespace ui_test {
namespace {

TEST_F(ModuleFixture, ARaycasterDestroyedDuringADragReadsAsNoneInTheHitsItMade) {
    Recorder* card = MakeTarget("Card", {-100, 0}, {100, 100}, nullptr, true);
    auto* raycaster = m_Canvas->GetComponent<engine::GraphicRaycaster>();
    card->actOn = "Down";
    card->action = [&](engine::PointerEventData* d) {
        EXPECT_TRUE(d->pointerPressRaycast.module == raycaster);
        engine::Object::DestroyImmediate(raycaster);
    };
    int drags = 0;
    bool pressModuleGone = false;
    struct Watcher : engine::Component, engine::IDragHandler {
        std::function<void(engine::PointerEventData&)> onDrag;
        void OnDrag(engine::PointerEventData& d) override { onDrag(d); }
    };
    card->gameObject()->AddComponent<Watcher>()->onDrag = [&](engine::PointerEventData& d) {
        ++drags;
        pressModuleGone = d.pointerPressRaycast.module == nullptr;
    };
    MouseTo(540, 360);
    Run();
    Press();
    Run();
    for (float x : {560.0f, 600.0f, 640.0f}) {  // frames pass: the raycaster's memory is freed
        MouseTo(x, 360);
        Run();
    }
    ASSERT_GT(drags, 0);
    EXPECT_TRUE(pressModuleGone);
    Release();
    Run();
}

}  // namespace
}  // namespace ui_test
