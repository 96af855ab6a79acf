// Game code run by a layout pass (a layout element's inputs, a controller's
// placement) that throws: the pass logs the error with the object's path,
// goes on for the rest of the tree, and later passes work as before.

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "UIFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::GameObject;
using engine::Vector2;

// A layout element that prefers 10 x 20 and runs `hook` when layout asks it
// for its horizontal inputs.
class HookElement : public engine::Component, public engine::ILayoutElement {
public:
    std::function<void(HookElement&)> hook;  // what game code does inside the pass
    int calls = 0;                           // horizontal input requests heard

    void CalculateLayoutInputHorizontal() override {
        ++calls;
        if (hook) hook(*this);
    }
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return 10; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return 20; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
};

// A controller of its own rect that throws when it is asked to place it.
class ThrowingController : public engine::Component, public engine::ILayoutSelfController {
public:
    void SetLayoutHorizontal() override { throw std::runtime_error("placement failed"); }
    void SetLayoutVertical() override {}
};

class LayoutPassProbe : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
        list = MakeRect("List", canvas, {0, 0}, {200, 300});
        auto* group = list->AddComponent<engine::VerticalLayoutGroup>();
        group->SetChildForceExpandHeight(false);
        for (const char* name : {"A", "B", "C"}) {
            GameObject* row = MakeRect(name, list, {0, 0}, {5, 5});
            rows.push_back(row);
            auto* e = row->AddComponent<engine::LayoutElement>();
            e->SetPreferredHeight(30);
        }
    }
public:
    void Frame() { engine::Application::StepFrame(1.0 / 60.0); }
    float Height(GameObject* go) { return Rect(go)->rect().height; }
    float Top(GameObject* go) {
        auto* rt = Rect(go);
        return rt->ParentRect().yMax() - (rt->localPosition().y + rt->rect().yMax());
    }

    GameObject* canvas = nullptr;
    GameObject* list = nullptr;
    std::vector<GameObject*> rows;
};

TEST_F(LayoutPassProbe, AnElementThatThrowsIsLoggedAndTheRestOfTheTreeIsLaidOut) {
    Frame();
    auto* hook = rows[0]->AddComponent<HookElement>();
    hook->hook = [](HookElement&) { throw std::runtime_error("sizes unavailable"); };
    rows[1]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(50);
    {
        engine::LogCapture log;
        Frame();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "sizes unavailable"), 1);
        EXPECT_TRUE(log.Contains("/Canvas/List/A")) << "the error names the object";
    }
    EXPECT_EQ(Height(rows[1]), 50) << "the pass went on past the throwing element";
    EXPECT_EQ(Top(rows[2]), 30 + 50);

    // The failed pass left nothing behind: the same tree lays out again on
    // its next mark, and parts added afterwards are seen.
    hook->hook = nullptr;
    rows[1]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(70);
    Frame();
    EXPECT_EQ(Height(rows[1]), 70);
    EXPECT_EQ(Top(rows[2]), 30 + 70);
    EXPECT_FALSE(engine::LayoutRebuilder::IsRebuildingLayout());
}

TEST_F(LayoutPassProbe, AControllerThatThrowsDoesNotStopTheOtherControllers) {
    Frame();
    rows[1]->AddComponent<ThrowingController>();
    rows[2]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(45);
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "placement failed"), 1);
    EXPECT_EQ(Height(rows[2]), 45);
    EXPECT_FALSE(engine::LayoutRebuilder::IsRebuildingLayout());
}

TEST_F(LayoutPassProbe, AFailedPassLeavesNothingForTheNextApplication) {
    Frame();
    rows[0]->AddComponent<HookElement>()->hook = [](HookElement&) { throw std::runtime_error("boom"); };
    {
        engine::LogCapture log;
        rows[1]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(50);
        Frame();
    }
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    m_UI = &m_App->AddModule<engine::UIModule>();
    GameObject* c = MakeCanvas();
    GameObject* l = MakeRect("List", c, {0, 0}, {200, 300});
    l->AddComponent<engine::VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    GameObject* row = MakeRect("Row", l, {0, 0}, {5, 5});
    row->AddComponent<engine::LayoutElement>()->SetPreferredHeight(40);
    Frame();
    EXPECT_EQ(Height(row), 40);
    EXPECT_FALSE(engine::LayoutRebuilder::IsRebuildingLayout());
}


// Destroys its target at the end of the frame, after the canvas update.
class LateDestroyer : public engine::Component {
public:
    engine::Routine DestroyAtEndOfFrame(GameObject* target) {
        co_yield engine::WaitForEndOfFrame{};
        engine::Object::Destroy(target);
    }
};

// A group below a rect that only fits itself is reached by the outer
// group's placement but not by its size pass; a child it placed before and
// that died since must not be touched when the outer group lays out first.
TEST_F(LayoutPassProbe, AnInnerGroupBelowAFitterNeverPlacesAChildThatDiedSinceItsLastPass) {
    GameObject* fitted = MakeRect("Fitted", list, {0, 0}, {5, 5});
    fitted->AddComponent<engine::ContentSizeFitter>();
    GameObject* strip = MakeRect("Strip", fitted, {0, 0}, {100, 40});
    strip->AddComponent<engine::HorizontalLayoutGroup>();
    GameObject* left = MakeRect("Left", strip, {0, 0}, {5, 5});
    left->AddComponent<engine::LayoutElement>()->SetPreferredWidth(30);
    GameObject* right = MakeRect("Right", strip, {0, 0}, {5, 5});
    right->AddComponent<engine::LayoutElement>()->SetPreferredWidth(30);
    Frame();
    // Dies after this frame's canvas update and is freed at its end.
    canvas->AddComponent<LateDestroyer>()->StartRoutine(
        canvas->GetComponent<LateDestroyer>()->DestroyAtEndOfFrame(right));
    Frame();
    // The outer list lays out again in the same update as the strip.
    list->GetComponent<engine::VerticalLayoutGroup>()->SetSpacing(3);
    Frame();
    EXPECT_EQ(Rect(left)->rect().width, 100) << "the strip's one child takes its width";
}


// A root that game code deactivated or destroyed while an earlier root of
// the same update was being laid out is not laid out: its components hear
// nothing while their object is inactive or dead.
TEST_F(LayoutPassProbe, ARootSwitchedOffByAnEarlierRootOfTheSameUpdateIsNotLaidOut) {
    GameObject* other = MakeRect("Other", canvas, {0, 0}, {100, 100});
    other->AddComponent<engine::VerticalLayoutGroup>();
    MakeRect("OtherRow", other, {0, 0}, {5, 5});
    int heard = 0;  // kept outside the component, which may be gone
    other->AddComponent<HookElement>()->hook = [&](HookElement&) { ++heard; };
    const engine::Ref<GameObject> otherHeld(other);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Frame();
        auto* switcher = rows[0]->AddComponent<HookElement>();
        switcher->hook = [&](HookElement&) {
            if (destroy)
                engine::Object::DestroyImmediate(other);
            else
                other->SetActive(false);
        };
        // Both roots wait for the same update; the list (made first) goes first.
        rows[1]->GetComponent<engine::LayoutElement>()->SetPreferredHeight(destroy ? 35 : 45);
        other->GetComponent<engine::VerticalLayoutGroup>()->SetSpacing(destroy ? 2 : 1);
        const int before = heard;
        Frame();
        EXPECT_EQ(switcher->calls, 1);
        EXPECT_EQ(heard, before);
        engine::Object::DestroyImmediate(switcher);
        if (otherHeld) other->SetActive(true);
    }
}

}  // namespace
}  // namespace ui_test
