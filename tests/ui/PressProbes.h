#pragma once
// Small components the module tests place beside buttons: a click-hook that
// writes its tag (and can run an action), a click counter and a move
// recorder.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/events/IMoveHandler.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/ui/PointerEventData.h"
#include "ui/input/ButtonClickOverrideBase.h"
#include "ui/input/ZestrunButtonClickOverrideBase.h"

namespace ui_input_test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class TagHook : public ButtonClickOverrideBase {
public:
    std::string tag;               // written to the journal at each press
    std::function<void()> action;  // run after writing, when set
    void OnButtonClick() override {
        Journal().push_back(tag);
        if (action) action();
    }
};

class ArenaTagHook : public Zestrun::ButtonClickOverrideBase {
public:
    std::string tag;
    std::function<void()> action;
    void OnButtonClick() override {
        Journal().push_back(tag);
        if (action) action();
    }
};

class ClickCounter : public engine::Component, public engine::IPointerClickHandler {
public:
    int clicks = 0;          // clicks heard
    int lastClickCount = 0;  // the last click's count
    void OnPointerClick(engine::PointerEventData& d) override {
        ++clicks;
        lastClickCount = d.clickCount;
    }
};

class MoveCounter : public engine::Component, public engine::IMoveHandler {
public:
    int moves = 0;
    void OnMove(engine::AxisEventData&) override { ++moves; }
};

}  // namespace ui_input_test
