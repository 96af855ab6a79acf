#pragma once
// Small slider, scroll bar, scroll view and text field trees built in code,
// at canvas positions of the module fixture (the screen centre is canvas
// (0, 0): screen (640, 360)).

#include <string>

#include "ModuleFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"

namespace ui_test {

// A slider whose track is its own rect (`size` at the centre), with a fill
// and a 20 × 20 handle as children.
inline engine::Slider* MakeSlider(engine::GameObject* canvas, engine::SliderDirection dir,
                                  engine::Vector2 size = {200, 20}) {
    engine::GameObject* go = UIFixture::MakeImage("Slider", canvas, {0, 0}, size);
    engine::GameObject* fill = UIFixture::MakeImage("Fill", go, {0, 0}, {0, 0});
    UIFixture::Rect(fill)->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* handle = UIFixture::MakeImage("Handle", go, {0, 0}, {20, 20});
    auto* slider = go->AddComponent<engine::Slider>();
    slider->m_FillRect = engine::Ref<engine::RectTransform>(UIFixture::Rect(fill));
    slider->m_HandleRect = engine::Ref<engine::RectTransform>(UIFixture::Rect(handle));
    slider->SetDirection(dir);
    return slider;
}

// A scroll bar with its track `size` at `at` and a handle child.
inline engine::Scrollbar* MakeScrollbar(engine::GameObject* parent, engine::ScrollbarDirection dir,
                                        engine::Vector2 at = {0, 0}, engine::Vector2 size = {20, 200}) {
    engine::GameObject* go = UIFixture::MakeImage("Bar", parent, at, size);
    engine::GameObject* handle = UIFixture::MakeImage("Handle", go, {0, 0}, {0, 0});
    UIFixture::Rect(handle)->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bar = go->AddComponent<engine::Scrollbar>();
    bar->m_HandleRect = engine::Ref<engine::RectTransform>(UIFixture::Rect(handle));
    bar->SetDirection(dir);
    bar->SetSize(0.25f);
    return bar;
}

// A 200 × 200 view at the centre (an image, so drags land on it) holding a
// content 200 wide and `height` high, hung from the view's top edge.
inline engine::ScrollRect* MakeScrollView(engine::GameObject* canvas, float height = 600) {
    engine::GameObject* view = UIFixture::MakeImage("View", canvas, {0, 0}, {200, 200});
    engine::GameObject* content = UIFixture::MakeRect("Content", view, {0, 0}, {0, height}, {0, 1}, {1, 1}, {0.5f, 1});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(UIFixture::Rect(content));
    scroll->m_Horizontal = false;
    return scroll;
}

// A 200 × 30 field at `at` with a label child.
inline engine::InputField* MakeField(engine::GameObject* canvas, engine::Vector2 at = {0, 0}) {
    engine::GameObject* go = UIFixture::MakeImage("Field", canvas, at, {200, 30});
    engine::GameObject* label = UIFixture::MakeRect("Text", go, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* text = label->AddComponent<engine::UIText>();
    text->SetRaycastTarget(false);
    auto* field = go->AddComponent<engine::InputField>();
    field->m_TextComponent = engine::Ref<engine::UIText>(text);
    return field;
}

}  // namespace ui_test
