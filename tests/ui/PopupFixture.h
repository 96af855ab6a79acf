/*
 * Builds in code the objects that popup tests need, so no scene file is loaded. SetUp starts an
 * application with the UI module, and the static builders create their objects while it runs.
 * Templates are handed to Hub, which fills the hub's list first and activates the hub last,
 * because activation is what copies and registers them. Tests then drive the hub, read the copies'
 * fields directly, and use the recording top bar to see which calls came out. Step runs frames for
 * work that finishes later, such as coroutines and deferred destruction.
 */
#pragma once
// A fresh engine with the UI module, and builders for popup templates and
// hubs made in code: each template is an inactive object outside the hub,
// as a scene's template list holds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupBlockInputPanel.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/ToastMessagePanel.h"
#include "ui/base/UIMainMenuTopBarBase.h"

namespace popups_test {

// A top bar that records what the popups ask of it.
class RecordingTopBar : public UIMainMenuTopBarBase {
public:
    int forceUpdates = 0;                         // ForceUIUpdate calls
    std::vector<int32_t> paused;                  // PauseUIUpdate flags, in order
    std::vector<int32_t> resumed;                 // ResumeUIUpdate flags, in order
    std::vector<UIRewardGetEffect> flown;         // effects of the last fly-to
    int flyToStarts = 0;                          // StartRewardGetAnimation calls
    // Not owned: the vector belongs to the test and must outlive the calls made on this bar.
    std::vector<std::string>* journal = nullptr;  // shared order of events, when set

    void ForceUIUpdate() override {
        ++forceUpdates;
        // Tests push their own entries into the same vector, so the order of this call against
        // theirs can be compared.
        if (journal) journal->push_back("force");
    }
    void PauseUIUpdate(int32_t flag) override { paused.push_back(flag); }
    void ResumeUIUpdate(int32_t flag) override { resumed.push_back(flag); }
    // Taking the list by value lets the coroutine own it, so the caller's vector may go away while
    // the routine is suspended.
    engine::Routine StartRewardGetAnimation(std::vector<UIRewardGetEffect> effects, int32_t) override {
        ++flyToStarts;
        flown = std::move(effects);
        // Suspends once, so the caller's sequence is still unfinished after the start. Tests can
        // check that middle state, then call Step to let it complete.
        co_yield nullptr;
    }
};

// GoogleTest makes a new fixture object for each test, so SetUp and TearDown give every test its
// own application.
class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        // The build target is static and outlives the application. It is remembered here and put
        // back in TearDown, so a test may change it without affecting the next one.
        m_BuildTarget = GameConfig::GameBuildTarget;
    }
    void TearDown() override {
        GameConfig::GameBuildTarget = m_BuildTarget;
        m_App.reset();
    }

    // Uses a fixed frame time, so Step(3) advances 0.05 s of game time however fast the machine
    // is. A count of zero or less runs no frame.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }

    // Makes the object with a RectTransform as its transform, which is what allows the cast of the
    // scroll content in ConfirmTemplate. Without a parent the object has no parent transform.
    static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    }

    // An inactive template carrying a popup of class T.
    template <class T>
    static T* Template(const std::string& name) {
        engine::GameObject* go = Rect(name);
        // Deactivated before the component is added, so the popup is never on an active object
        // while its fields are still unset.
        go->SetActive(false);
        return go->AddComponent<T>();
    }

    // The confirmation template: message, titles, three buttons, the custom
    // caption and close button, and a scroll view with an icon template.
    static ConfirmPanel* ConfirmTemplate(const std::string& name = "ConfirmPanel") {
        ConfirmPanel* c = Template<ConfirmPanel>(name);
        engine::GameObject* root = c->gameObject();
        auto* text = Rect("Text", root)->AddComponent<engine::UIText>();
        // The size that the font test expects back after a message was shown at 40.
        text->SetFontSize(24);
        c->m_Text = engine::Ref<engine::UIText>(text);
        c->m_Title = engine::Ref<engine::GameObject>(Rect("Title", root));
        c->m_ConfirmTitle = engine::Ref<engine::GameObject>(Rect("ConfirmTitle", root));
        c->m_GetTitle = engine::Ref<engine::GameObject>(Rect("GetTitle", root));
        c->m_CustomTitle = engine::Ref<engine::UIText>(Rect("CustomTitle", root)->AddComponent<engine::UIText>());
        // The order matters: entries 0 and 1 form the two-button pair and entry 2 is the single
        // button. The list holds the Image; the Button sits on the same object and is reached with
        // GetComponent.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* b = Rect("Button" + std::to_string(i), root);
            c->m_ButtonList.emplace_back(b->AddComponent<engine::Image>());
            b->AddComponent<engine::Button>();
        }
        // Each entry gets its own Create call, so tests can tell by pointer which sprite a button
        // shows. The highest index expected is 3, by ConfirmCustom.
        for (int i = 0; i < 4; ++i)
            c->m_ButtonImg.emplace_back(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}));
        c->m_BtnText = engine::Ref<engine::UIText>(Rect("BtnText", root)->AddComponent<engine::UIText>());
        engine::GameObject* close = Rect("CustomClose", root);
        close->AddComponent<engine::Image>();
        c->m_CustomCloseBtn = engine::Ref<engine::Button>(close->AddComponent<engine::Button>());
        engine::GameObject* view = Rect("Scroll", root);
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        engine::GameObject* content = Rect("Content", view);
        scroll->SetContent(static_cast<engine::RectTransform*>(content->transform()));
        c->m_ScrollRect = engine::Ref<engine::ScrollRect>(scroll);
        engine::GameObject* item = Rect("Item", root);
        // The icon template is a child of the popup's root, so if it were left active it would
        // show together with the popup.
        item->SetActive(false);
        auto* slot = item->AddComponent<UIInvItemSlot>();
        slot->m_CashIcon = engine::Ref<engine::GameObject>(Rect("Cash", item));
        slot->m_CrystalIcon = engine::Ref<engine::GameObject>(Rect("Crystal", item));
        slot->m_ExpIcon = engine::Ref<engine::GameObject>(Rect("Exp", item));
        slot->m_ItemName = engine::Ref<engine::UIText>(Rect("Name", item)->AddComponent<engine::UIText>());
        c->m_InvItemTemplate = engine::Ref<UIInvItemSlot>(slot);
        return c;
    }

    static PopupBlockInputPanel* BlockerTemplate() {
        auto* b = Template<PopupBlockInputPanel>("BlockInputPanel");
        b->m_Image = engine::Ref<engine::Image>(b->gameObject()->AddComponent<engine::Image>());
        engine::GameObject* wait = Rect("Wait", b->gameObject());
        // The wait object starts hidden, so activating the blocker alone does not show it.
        wait->SetActive(false);
        b->m_WaitPanel = engine::Ref<engine::GameObject>(wait);
        return b;
    }

    static ToastMessagePanel* ToastTemplate() {
        auto* t = Template<ToastMessagePanel>("ToastMessagePanel");
        t->gameObject()->AddComponent<engine::CanvasGroup>();
        t->m_Msg = engine::Ref<engine::UIText>(Rect("Msg", t->gameObject())->AddComponent<engine::UIText>());
        return t;
    }

    // A hub over the given templates (a null entry stays null), created
    // active so that it copies them at once.
    static PopupPanel* Hub(const std::vector<PopupBase*>& templates, const std::string& name = "Popups") {
        engine::GameObject* go = Rect(name);
        // Kept inactive while the list is filled. On an active object the component could register
        // an empty list before any template was added.
        go->SetActive(false);
        auto* hub = go->AddComponent<PopupPanel>();
        for (PopupBase* t : templates) hub->m_PopupPanelList.emplace_back(t);
        // Registration runs inside this call, so a LogCapture must exist before Hub is called to
        // catch its messages.
        go->SetActive(true);
        return hub;
    }

    // The usual hub: confirmation, blocker and toast.
    static PopupPanel* CommonHub() { return Hub({ConfirmTemplate(), BlockerTemplate(), ToastTemplate()}); }

    static RecordingTopBar* TopBar() {
        engine::GameObject* go = Rect("TopBar");
        auto* bar = go->AddComponent<RecordingTopBar>();
        engine::GameObject* cash = Rect("Cash", go);
        cash->AddComponent<engine::Image>();
        bar->m_CashBtn = engine::Ref<engine::Button>(cash->AddComponent<engine::Button>());
        return bar;
    }

    static std::shared_ptr<ResourceData> Resource(const char* type, int qty) {
        auto r = std::make_shared<ResourceData>();
        r->ResourceType = std::string(type);
        r->Qty = qty;
        return r;
    }

    // Tests with several cases reset and rebuild this. Pointers from the builders belong to the
    // application that was running when they were made, so don't carry them over.
    std::unique_ptr<engine::Application> m_App;
    GameConfig::BuildTarget m_BuildTarget{};
};

}  // namespace popups_test
