/*
 * Builds arena popups as live object trees in code and steps them frame by frame until they hide.
 * SetUp starts the base fixture, then adds animation, installs content and publishes a text table;
 * TearDown undoes the content part before the base goes down. The template builders create a
 * component with its children, fill its reference fields and return a raw pointer. ArenaHub lists
 * such templates on a hub whose object is still inactive, so switching it on is what sets the hub
 * to work. A test then opens popups through the hub and times their hiding with FramesUntilHidden.
 */
#pragma once
// The arena's popups made in code: the engine with the UI and animation
// modules, the content pack's "isHidden" fade graph, an arena text table
// (so default captions read "TEXT_Text_18" and the like), and builders for
// the arena templates and hub. Buttons are bound the way a template binds
// them, by a bound listener the hub's copy retargets to itself.

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "arena/ui/NamePanel.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/events/BoundEventBase.h"
#include "engine/ui/RawImage.h"
#include "foundation/text/ZestrunLanguageString.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/popups/arena/ZestrunConfirmPanel.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"
#include "ui/popups/arena/ZestrunPopupBlockInputPanel.h"
#include "ui/popups/arena/ZestrunPopupQrCodePanel.h"

namespace popups_test {

class ArenaPopupFixture : public PopupFixture {
protected:
    // The base call goes first because m_App is used straight after it.
    void SetUp() override {
        PopupFixture::SetUp();
        m_App->AddModule<engine::AnimationModule>();
        // Installed before a test body runs, because ArenaConfirmTemplate asks Resources for
        // "UI/PanelFade" while it builds.
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        auto* table = Rect("textResI")->AddComponent<Zestrun::LanguageString>();
        // The instance is a static shared by all text lookups, so each SetUp points it at the
        // table made for this test.
        Zestrun::TextResLang::textResInstance = engine::Ref<Zestrun::LanguageString>(table);
    }
    void TearDown() override {
        // Reverse of SetUp: the loader came last, on top of a running base, so it leaves first.
        m_Loader.reset();
        PopupFixture::TearDown();
    }

    // The text a default caption or title takes from the (empty) table.
    static std::string TableText(Zestrun::TextResGroupEnum group, int index) {
        return Zestrun::TextResLang::get(group, index).value_or("<none>");
    }

    // Binds a button's click to a method of a component, as content does.
    template <class C>
    static void BindClick(engine::Button* button, C* target, const char* method) {
        // The listener holds the binding twice: as names (object, type, method) and as the
        // resolved target and method. C decides which type's name is stored and where the method
        // is looked up, so a caller picks the declaring class by casting the target.
        engine::BoundListener l;
        l.targetPath = target->gameObject()->GetName();
        l.componentType = engine::TypeOf<C>()->ShortName();
        l.methodName = method;
        l.target = engine::Ref<engine::Object>(target);
        l.method = engine::TypeOf<C>()->FindMethod(method, engine::ArgKind::None);
        // Appends, so listeners already on the button stay.
        button->onClick().BoundListeners().push_back(l);
    }

    // The caption label is handed back through the reference parameter, so a caller can pass a
    // panel's field and have it filled in the same call. No click is bound here; that is left to
    // the caller.
    static engine::Button* ButtonWithCaption(const std::string& name, engine::GameObject* parent,
                                             engine::Ref<engine::UIText>& caption) {
        engine::GameObject* go = Rect(name, parent);
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        caption = engine::Ref<engine::UIText>(Rect("Text", go)->AddComponent<engine::UIText>());
        return button;
    }

    // The confirmation as an arena scene authors it: the alpha group
    // (authored hidden) and the fade animator on its root.
    static Zestrun::ConfirmPanel* ArenaConfirmTemplate(bool withMask = true) {
        // The object's name matters: the hub files its copy under it, and the confirmation
        // operations look for "ConfirmPanel".
        auto* c = Template<Zestrun::ConfirmPanel>("ConfirmPanel");
        engine::GameObject* root = c->gameObject();
        auto* group = root->AddComponent<engine::CanvasGroup>();
        // Starting from 0 means an alpha of 1 in a test can only come from a fade or an explicit
        // set.
        group->SetAlpha(0);
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetController(engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
        c->m_PanelCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
        c->m_PanelAnimator = engine::Ref<engine::Animator>(animator);
        c->m_DescText = engine::Ref<engine::UIText>(Rect("Desc", root)->AddComponent<engine::UIText>());
        engine::GameObject* bar = Rect("TitleBar", root);
        c->m_TitleBar = engine::Ref<engine::GameObject>(bar);
        c->m_TitleText = engine::Ref<engine::UIText>(Rect("Title", bar)->AddComponent<engine::UIText>());
        // Without a mask m_BlackMask stays null, which lets a test cover the panel's path for a
        // scene that has none.
        if (withMask) c->m_BlackMask = engine::Ref<engine::Image>(Rect("Mask", root)->AddComponent<engine::Image>());
        engine::GameObject* around = Rect("EmptyClose", root);
        around->AddComponent<engine::Image>();
        c->m_EmptyCloseBtn = engine::Ref<engine::Button>(around->AddComponent<engine::Button>());
        // The cast makes BindClick record PopupBase as the type and look up Hide there rather than
        // on ConfirmPanel.
        BindClick(c->m_EmptyCloseBtn.Get(), static_cast<Zestrun::PopupBase*>(c), "Hide");
        engine::GameObject* close = Rect("Close", root);
        close->AddComponent<engine::Image>();
        BindClick(close->AddComponent<engine::Button>(), static_cast<Zestrun::PopupBase*>(c), "Hide");
        c->m_CloseBtn = engine::Ref<engine::GameObject>(close);
        c->m_GreenBtn = engine::Ref<engine::Button>(ButtonWithCaption("Green", root, c->m_GreenBtnText));
        c->m_BlueBtn = engine::Ref<engine::Button>(ButtonWithCaption("Blue", root, c->m_BlueBtnText));
        c->m_RedBtn = engine::Ref<engine::Button>(ButtonWithCaption("Red", root, c->m_RedBtnText));
        c->m_YellowBtn = engine::Ref<engine::Button>(ButtonWithCaption("Yellow", root, c->m_YellowBtnText));
        // Bound only now because BindClick needs the buttons that the lines above stored.
        BindClick(c->m_GreenBtn.Get(), c, "OnGreenBtnPress");
        BindClick(c->m_BlueBtn.Get(), c, "OnBlueBtnPress");
        BindClick(c->m_RedBtn.Get(), c, "OnRedBtnPress");
        BindClick(c->m_YellowBtn.Get(), c, "OnYellowBtnPress");
        return c;
    }

    static Zestrun::PopupBlockInputPanel* ArenaBlockerTemplate() {
        auto* b = Template<Zestrun::PopupBlockInputPanel>("BlockInputPanel");
        b->m_Image = engine::Ref<engine::Image>(b->gameObject()->AddComponent<engine::Image>());
        engine::GameObject* wait = Rect("Wait", b->gameObject());
        // Starts off, so a test that finds it on knows the record's wait flag did it.
        wait->SetActive(false);
        b->m_WaitPanel = engine::Ref<engine::GameObject>(wait);
        b->m_Text = engine::Ref<engine::UIText>(Rect("Text", b->gameObject())->AddComponent<engine::UIText>());
        return b;
    }

    // A test may pass a class derived from the scanner to replace parts of it; Scanner needs only
    // the two fields set below.
    template <class Scanner = Zestrun::PopupQrCodePanel>
    static Scanner* ArenaScannerTemplate() {
        auto* q = Template<Scanner>("QrCodePanel");
        engine::GameObject* root = q->gameObject();
        q->m_CameraTexture = engine::Ref<engine::RawImage>(Rect("Picture", root)->AddComponent<engine::RawImage>());
        q->m_UIRoot = engine::Ref<engine::GameObject>(Rect("UI", root));
        return q;
    }

    static Zestrun::NamePanel* ArenaNameTemplate() {
        auto* n = Template<Zestrun::NamePanel>("NamePanel");
        n->m_TipsText = engine::Ref<engine::UIText>(Rect("Tips", n->gameObject())->AddComponent<engine::UIText>());
        return n;
    }

    // Null entries are accepted and passed on to the hub, so tests can imitate an unfilled slot in
    // a scene.
    static Zestrun::PopupPanel* ArenaHub(const std::vector<Zestrun::PopupBase*>& templates,
                                         const std::string& name = "ArenaPopups") {
        engine::GameObject* go = Rect(name);
        // Inactive while the list is filled: added to an active object, the hub would run its
        // creation hook with an empty list and register nothing.
        go->SetActive(false);
        auto* hub = go->AddComponent<Zestrun::PopupPanel>();
        for (Zestrun::PopupBase* t : templates) hub->m_PopupPanelList.emplace_back(t);
        go->SetActive(true);
        return hub;
    }

    // Frames until the popup's object is inactive (at most `limit`); the count.
    static int FramesUntilHidden(Zestrun::PopupBase* popup, int limit = 120) {
        // Activity is tested before each step, so a popup already inactive gives 0. A popup that
        // never hides gives the limit itself, which is why callers check for a count below the
        // limit.
        int frames = 0;
        while (popup->gameObject()->activeSelf() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<engine::ContentLoader> m_Loader;
};

}  // namespace popups_test
