// The arena's popup hub and its confirmation, blocker and nickname popups:
// registration and the scene's mistakes, the records each operation builds,
// refill in place (against the campaign's refusal), press order, the
// blocker's record rules, and the animated base's fades.

#include <string>
#include <vector>

#include "ArenaPopupFixture.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"

namespace popups_test {
namespace {

using engine::LogLevel;
using Zestrun::ConfirmPanel;

// Gives the tests a hub with the usual popups and null-tolerant readers for the confirmation's
// parts.
class ArenaHubTest : public ArenaPopupFixture {
protected:
    // There is no scanner among these three, so "QrCodePanel" is unknown to this hub.
    Zestrun::PopupPanel* StandardHub() {
        return ArenaHub({ArenaConfirmTemplate(), ArenaBlockerTemplate(), ArenaNameTemplate()});
    }
    // The hub hands out the base type; the cast gives null when the popup registered under that
    // name is of another class.
    static ConfirmPanel* Confirm(Zestrun::PopupPanel* hub) { return dynamic_cast<ConfirmPanel*>(hub->GetConfirmPanel()); }
    // Reads the button object's own flag, not its parents', so the result does not depend on
    // whether the popup itself is active. An unset reference counts as not shown.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
    static std::string Caption(const engine::Ref<engine::UIText>& t) { return t ? t->text() : "<none>"; }
};

TEST_F(ArenaHubTest, TemplatesAreCopiedHiddenAndRegisteredAndTheFirstHubStays) {
    ConfirmPanel* templ = ArenaConfirmTemplate();
    // An unusual position, so that finding it again on the copy shows the template's placement was
    // carried over.
    templ->transform()->SetLocalPosition({5, 6, 0});
    Zestrun::PopupPanel* hub = ArenaHub({templ, ArenaBlockerTemplate(), ArenaNameTemplate()});
    ASSERT_EQ(Zestrun::PopupPanel::Instance(), hub);
    ASSERT_EQ(Zestrun::PopupBasePanel::Instance(), hub);
    for (const char* name : {"ConfirmPanel", "BlockInputPanel", "NamePanel"}) {
        Zestrun::PopupBase* popup = hub->m_PopupDict[name].Get();
        ASSERT_NE(popup, nullptr) << name;
        EXPECT_EQ(popup->transform()->parent(), hub->transform());
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(popup->gameObject()->GetName(), name);
    }
    // The hub works on its own copy; the template stays a separate object.
    EXPECT_NE(hub->GetConfirmPanel(), templ);
    EXPECT_EQ(hub->GetConfirmPanel()->transform()->localPosition(), engine::Vector3(5, 6, 0));
    EXPECT_FALSE(hub->IsAnyPopupDispay());

    // Held through a Ref, which tests false once its object is destroyed; a raw pointer could not
    // be checked after that. The Step gives the destruction a frame to take effect before the
    // checks.
    const engine::Ref<Zestrun::PopupPanel> second(ArenaHub({ArenaBlockerTemplate()}, "Second"));
    Step();
    EXPECT_EQ(Zestrun::PopupPanel::Instance(), hub);
    EXPECT_FALSE(second) << "a second hub destroys its own object";
}

// The two Instance accessors differ: the base one returns whichever hub is registered, the arena
// one only a hub of the arena class. Code asking for the arena hub must therefore cope with null
// even while a hub exists.
TEST_F(ArenaHubTest, APlainBaseHubIsNoArenaPopupPanel) {
    engine::GameObject* go = Rect("Base");
    auto* base = go->AddComponent<Zestrun::PopupBasePanel>();
    EXPECT_EQ(Zestrun::PopupBasePanel::Instance(), base);
    EXPECT_EQ(Zestrun::PopupPanel::Instance(), nullptr);
}

TEST_F(ArenaHubTest, SceneMistakesAreReportedAndTheRestRegisters) {
    engine::LogCapture log;
    // Five entries, three registrations: entry 0 is null, entry 2 is a NamePanel whose object
    // bears the blocker's name and is turned away, and entries 1, 3 and 4 register as
    // BlockInputPanel, ConfirmPanel and NamePanel. The key is the object's name, not its class, so
    // the plain PopupBase at entry 3 does become the hub's confirmation.
    Zestrun::PopupPanel* hub = ArenaHub({nullptr, ArenaBlockerTemplate(), Template<Zestrun::NamePanel>("BlockInputPanel"),
                                         Template<Zestrun::PopupBase>("ConfirmPanel"), ArenaNameTemplate()});
    EXPECT_EQ(log.Count(LogLevel::Error, "template 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"BlockInputPanel\" is already registered"), 1);
    EXPECT_EQ(hub->m_PopupDict.size(), 3u);
    EXPECT_NE(dynamic_cast<Zestrun::PopupBlockInputPanel*>(hub->GetBlockInputPanel()), nullptr)
        << "the first of a name keeps it";
    EXPECT_NE(hub->GetNamePanel(), nullptr) << "templates after a duplicate still register";

    // ConfirmCustom and ShowQrCodePanel on a popup of another class: an error, none.
    EXPECT_EQ(hub->ConfirmCustom(std::make_shared<ConfirmPanel::ConfirmPopupInfo>()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ConfirmCustom needs a ConfirmPanel"), 1);
    // The class is checked before anything opens, so a refused record leaves the popup hidden.
    EXPECT_FALSE(hub->GetConfirmPanel()->gameObject()->activeSelf());
}

TEST_F(ArenaHubTest, AMissingPopupMakesEveryOperationReturnNoneAndWarnsOncePerName) {
    engine::LogCapture log;
    Zestrun::PopupPanel* hub = ArenaHub({});
    // The second round is what proves the warning is given once. Seven of these calls want the
    // confirmation, so two rounds make fourteen requests for "ConfirmPanel" and still only one
    // warning.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(hub->Confirm("a"), nullptr);
        EXPECT_EQ(hub->ConfirmOkCancel("a", {}, {}), nullptr);
        EXPECT_EQ(hub->ConfirmOnlyOKBtn("a", {}), nullptr);
        EXPECT_EQ(hub->ConfirmOKAndClose("a", {}), nullptr);
        EXPECT_EQ(hub->ConfirmCustom(std::make_shared<ConfirmPanel::ConfirmPopupInfo>()), nullptr);
        hub->ConfirmExit();
        hub->PopupNotImplemented();
        hub->PopupBlockInput(true, true);
        hub->HideBlockInput();
        EXPECT_EQ(hub->ShowQrCodePanel({}, {}), nullptr);
        EXPECT_EQ(hub->ShowChangeNamePopup("tips", {}), nullptr);
    }
    for (const char* name : {"ConfirmPanel", "BlockInputPanel", "QrCodePanel", "NamePanel"})
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("no popup \"") + name + "\""), 1) << name;
    // A popup the scene lacks is a warning, not an error, unlike the scene mistakes in the test
    // above.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// What each operation puts on the confirmation.
struct RecordCase {
    const char* name;
    // Receives the hub and the handlers for green and red; a case whose operation has no use for
    // one of them leaves that parameter unnamed.
    std::function<void(Zestrun::PopupPanel*, ConfirmPanel::Action, ConfirmPanel::Action)> call;
    std::string desc;             // the message shown ("" hidden)
    std::string title;            // the title ("" hidden bar)
    std::string green, red;       // captions ("" hidden button)
    bool close;                   // close button shown
    engine::TextAnchor alignment;
};

TEST_F(ArenaHubTest, EachOperationBuildsItsRecordWithDefaultCaptionsForEmptyOnes) {
    const std::string ok = TableText(Zestrun::TextResGroupEnum::Text, 18);
    const std::string cancel = TableText(Zestrun::TextResGroupEnum::Text, 19);
    const std::string title = TableText(Zestrun::TextResGroupEnum::Text, 17);
    ASSERT_EQ(ok, "TEXT_Text_18");
    using Hub = Zestrun::PopupPanel;
    using A = ConfirmPanel::Action;
    // The cases come mostly in pairs, one with explicit title and captions and one relying on
    // defaults. An empty message hides the message line, as ConfirmOnlyOKBtn shows, while a title
    // or caption left out is replaced by the table's text.
    const std::vector<RecordCase> cases = {
        {"Confirm", [](Hub* h, A g, A) { h->Confirm("m", g, "T", "Go", engine::TextAnchor::UpperLeft); },
         "m", "T", "Go", "", false, engine::TextAnchor::UpperLeft},
        {"Confirm defaults", [](Hub* h, A g, A) { h->Confirm("m", g); }, "m", title, ok, "", false,
         engine::TextAnchor::MiddleCenter},
        {"ConfirmOkCancel", [](Hub* h, A g, A r) { h->ConfirmOkCancel("m", g, r, "T", "Yes", "No"); }, "m", "T", "Yes",
         "No", false, engine::TextAnchor::MiddleCenter},
        {"ConfirmOkCancel defaults", [](Hub* h, A g, A r) { h->ConfirmOkCancel("m", g, r); }, "m", title, ok, cancel,
         false, engine::TextAnchor::MiddleCenter},
        {"ConfirmOnlyOKBtn", [](Hub* h, A g, A) { h->ConfirmOnlyOKBtn("", g); }, "", title, ok, "", false,
         engine::TextAnchor::MiddleCenter},
        {"ConfirmOKAndClose", [](Hub* h, A g, A) { h->ConfirmOKAndClose("m", g, "T"); }, "m", "T", ok, "", true,
         engine::TextAnchor::MiddleCenter},
        {"PopupNotImplemented", [](Hub* h, A, A) { h->PopupNotImplemented(); }, TableText(Zestrun::TextResGroupEnum::Popup, 1),
         title, ok, "", false, engine::TextAnchor::MiddleCenter},
        {"ConfirmExit", [](Hub* h, A g, A) { h->ConfirmExit(g); }, TableText(Zestrun::TextResGroupEnum::Popup, 2), title, ok,
         cancel, false, engine::TextAnchor::MiddleCenter},
    };
    Zestrun::PopupPanel* hub = StandardHub();
    ConfirmPanel* c = Confirm(hub);
    for (const RecordCase& rc : cases) {
        // Each case starts from a hidden popup, so IsDisplay afterwards is the work of this call
        // and not a leftover of the previous one. On the first pass the popup is already inactive
        // and the wait returns 0.
        c->Hide();
        FramesUntilHidden(c);
        int greens = 0, reds = 0;
        rc.call(hub, A([&] { ++greens; }), A([&] { ++reds; }));
        ASSERT_TRUE(c->IsDisplay()) << rc.name;
        EXPECT_EQ(c->m_DescText->gameObject()->activeSelf(), !rc.desc.empty()) << rc.name;
        // Checked for the hidden message too: the text is set to empty, so no message from the
        // previous case lingers.
        EXPECT_EQ(c->m_DescText->text(), rc.desc) << rc.name;
        EXPECT_EQ(c->m_DescText->alignment(), rc.alignment) << rc.name;
        EXPECT_EQ(c->m_TitleBar->activeSelf(), !rc.title.empty()) << rc.name;
        // Text is compared only for parts expected to be shown; what a hidden part still holds is
        // not specified here.
        if (!rc.title.empty()) EXPECT_EQ(c->m_TitleText->text(), rc.title) << rc.name;
        EXPECT_EQ(Shown(c->m_GreenBtn), !rc.green.empty()) << rc.name;
        if (!rc.green.empty()) EXPECT_EQ(Caption(c->m_GreenBtnText), rc.green) << rc.name;
        EXPECT_EQ(Shown(c->m_RedBtn), !rc.red.empty()) << rc.name;
        if (!rc.red.empty()) EXPECT_EQ(Caption(c->m_RedBtnText), rc.red) << rc.name;
        EXPECT_FALSE(Shown(c->m_BlueBtn)) << rc.name;
        EXPECT_FALSE(Shown(c->m_YellowBtn)) << rc.name;
        EXPECT_EQ(c->m_CloseBtn->activeSelf(), rc.close) << rc.name;
        // Green runs the given handler (ConfirmExit's OK runs the exit action).
        if (Shown(c->m_GreenBtn)) {
            c->m_GreenBtn->Press();
            // PopupNotImplemented takes no handler, so its OK only closes and the counter stays 0.
            // In the other cases one press runs the handler exactly once.
            EXPECT_EQ(greens, rc.name == std::string("PopupNotImplemented") ? 0 : 1) << rc.name;
        }
    }
    EXPECT_FALSE(engine::Application::isQuitting()) << "an exit action replaces the quit";
}

TEST_F(ArenaHubTest, ConfirmExitWithoutAnActionQuitsOnOk) {
    Zestrun::PopupPanel* hub = StandardHub();
    hub->ConfirmExit();
    ConfirmPanel* c = Confirm(hub);
    ASSERT_TRUE(Shown(c->m_RedBtn));
    c->m_RedBtn->Press();
    EXPECT_FALSE(engine::Application::hasQuit()) << "cancel has no handler: it only hides";
    // Raised again because the cancel press has closed the first request; the same panel now takes
    // the record whose OK quits.
    hub->ConfirmExit();
    c->m_GreenBtn->Press();
    EXPECT_TRUE(engine::Application::hasQuit());
}

TEST_F(ArenaHubTest, AShownConfirmationIsRefilledInPlaceWhereTheCampaignsRefuses) {
    Zestrun::PopupPanel* hub = StandardHub();
    ConfirmPanel* c = Confirm(hub);
    hub->Confirm("first");
    // Forty frames are enough for the fade in to finish, so the second request meets a fully shown
    // popup.
    Step(40);
    ASSERT_TRUE(c->IsDisplay());
    EXPECT_FLOAT_EQ(c->m_PanelCanvasGroup->alpha(), 1.0f);
    hub->ConfirmOkCancel("second", {}, {});
    // Read without a Step in between: the refill happens inside the call, not on a later frame.
    EXPECT_EQ(c->m_DescText->text(), "second");
    EXPECT_TRUE(Shown(c->m_RedBtn));
    // More frames, to show that refilling starts no fade out that would close the popup
    // afterwards.
    Step(40);
    EXPECT_TRUE(c->IsDisplay());

    // The campaign hub, the same request twice: the second is dropped.
    PopupPanel* campaign = CommonHub();
    // The unqualified PopupPanel is the campaign's class, not Zestrun::PopupPanel. Its
    // confirmation keeps the first message while it is shown, so callers cannot rely on the same
    // behaviour from both hubs.
    campaign->Confirm("first");
    campaign->Confirm("second");
    EXPECT_EQ(campaign->GetConfirmPanel()->m_Text->text(), "first");
}

TEST_F(ArenaHubTest, APressHidesFirstSoItsActionMayRaiseANewConfirmation) {
    Zestrun::PopupPanel* hub = StandardHub();
    ConfirmPanel* c = Confirm(hub);
    std::vector<std::string> journal;
    // The action looks at the animator's flag at the moment it runs, which records whether hiding
    // had already begun. With the opposite order, the hide would come after "next" was raised and
    // close it.
    hub->Confirm("ask", ConfirmPanel::Action([&] {
                     journal.push_back(c->m_PanelAnimator->GetBool("isHidden") ? "hidden first" : "still shown");
                     hub->Confirm("next");
                 }));
    Step(40);
    c->m_GreenBtn->Press();
    ASSERT_EQ(journal, std::vector<std::string>{"hidden first"});
    EXPECT_EQ(c->m_DescText->text(), "next");
    // Longer than a fade out takes, so a hide left over from the pressed confirmation would have
    // switched the popup off by now.
    Step(60);
    EXPECT_TRUE(c->IsDisplay()) << "the new confirmation replaced the fading one";
    EXPECT_FLOAT_EQ(c->m_PanelCanvasGroup->alpha(), 1.0f);

    // A button whose record left its action empty only hides.
    auto info = std::make_shared<ConfirmPanel::ConfirmPopupInfo>();
    // A caption is what makes a button appear: green has none and stays hidden, while blue gets a
    // caption but no action.
    info->BlueBtnText = "Blue";
    info->YellowBtnText = "Yellow";
    info->YellowBtnAction = ConfirmPanel::Action([&] { journal.push_back("yellow"); });
    ASSERT_EQ(hub->ConfirmCustom(info), c);
    EXPECT_FALSE(Shown(c->m_GreenBtn));
    c->m_BlueBtn->Press();
    EXPECT_LT(FramesUntilHidden(c), 120);
    // Still only the entry from the first press: blue ran nothing, and yellow's action was not
    // triggered in its place.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ArenaHubTest, ARecordWithoutCaptionsClosesOnlyThroughCloseOrTheAreaAround) {
    struct Case {
        bool mask, closeBtn, emptyBtn;
        bool aroundCloses;  // a press around the popup hides it
    };
    // In the second case the mask is present and the area is switched off, so only the close
    // button works. The third asks for the area as well, but on a panel with no mask to go
    // through.
    const Case cases[] = {
        {true, false, true, true},
        {true, true, false, false},
        {false, false, true, true},  // without a mask the area's own setting stands
    };
    for (const Case& k : cases) {
        Zestrun::PopupPanel* hub = ArenaHub({ArenaConfirmTemplate(k.mask)}, "Hub");
        ConfirmPanel* c = Confirm(hub);
        auto info = std::make_shared<ConfirmPanel::ConfirmPopupInfo>();
        info->DescText = "no buttons";
        info->ShowCloseBtn = k.closeBtn;
        info->ShowEmptyBtn = k.emptyBtn;
        hub->ConfirmCustom(info);
        EXPECT_FALSE(Shown(c->m_GreenBtn) || Shown(c->m_BlueBtn) || Shown(c->m_RedBtn) || Shown(c->m_YellowBtn));
        EXPECT_EQ(c->m_CloseBtn->activeSelf(), k.closeBtn);
        // Press reports whether the click was accepted, so a disabled area is seen here directly,
        // before any fade.
        EXPECT_EQ(c->m_EmptyCloseBtn->Press(), k.aroundCloses) << k.mask << k.emptyBtn;
        if (k.closeBtn) c->m_CloseBtn->GetComponent<engine::Button>()->Press();
        // A count of 60 would mean the popup stayed. Each of the three cases offers one working
        // way out, so each must end sooner.
        EXPECT_EQ(FramesUntilHidden(c, 60) < 60, k.aroundCloses || k.closeBtn);
        // Destroyed at once rather than at the end of a frame: a hub still registered when the
        // next pass builds its own would make the new one destroy itself.
        engine::Object::DestroyImmediate(hub->gameObject());
    }
}

TEST_F(ArenaHubTest, FadesRunThroughTheAnimatorAtTheirSpeed) {
    Zestrun::PopupPanel* hub = StandardHub();
    ConfirmPanel* c = Confirm(hub);
    int slow = 0, fast = 0;
    // At speed 2 the fade lasts 0.5 s, or 15 frames, so a frame is 1/30 s and the clip 1 s long.
    // At speed 200 the same clip takes 0.005 s, less than one frame, and what remains is the fixed
    // overhead of a fade.
    for (float speed : {2.0f, 200.0f}) {
        c->FadeInPanel(speed);
        Step(speed > 100 ? 3 : 40);
        ASSERT_FLOAT_EQ(c->m_PanelCanvasGroup->alpha(), 1.0f) << speed;
        EXPECT_TRUE(c->m_PanelCanvasGroup->interactable());
        c->FadeOutPanel(speed);
        (speed > 100 ? fast : slow) = FramesUntilHidden(c);
    }
    // The bounds leave a little room around 15, because the transition and the check that switches
    // the object off can add frames.
    EXPECT_GE(slow, 14) << "0.5 s of fade at speed 2 is 15 frames";
    EXPECT_LE(slow, 17);
    EXPECT_LE(fast, 3) << "the transition, one step of the clip, the watch";

    // A fade in during a fade out keeps the popup.
    c->FadeInPanel(2);
    Step(40);
    c->FadeOutPanel(2);
    // Five of about fifteen frames, so the fade out is under way but the object is still active
    // when the fade in arrives.
    Step(5);
    c->FadeInPanel(2);
    // Far beyond the ten or so frames the fade out had left, so a pending switch-off would have
    // struck by now.
    Step(60);
    EXPECT_TRUE(c->IsDisplay());
    EXPECT_TRUE(c->m_CanReplace);
}

TEST_F(ArenaHubTest, ThePopupsCreationHookHidesAPopupCreatedShown) {
    ConfirmPanel* shownTemplate = ArenaConfirmTemplate();
    shownTemplate->m_PanelCanvasGroup->SetAlpha(1);
    // No hub is involved: activating the template runs its own creation hook, which sets the
    // animator's flag within this call; the object goes inactive only after the fade.
    shownTemplate->gameObject()->SetActive(true);  // created now: fades out by itself
    EXPECT_TRUE(shownTemplate->m_PanelAnimator->GetBool("isHidden"));
    EXPECT_LT(FramesUntilHidden(shownTemplate), 20);
}

TEST_F(ArenaHubTest, TheBlockerTakesOnlyItsRecordAndDefaultsItsText) {
    engine::LogCapture log;
    Zestrun::PopupPanel* hub = StandardHub();
    auto* b = dynamic_cast<Zestrun::PopupBlockInputPanel*>(hub->GetBlockInputPanel());
    ASSERT_NE(b, nullptr);
    // text is what the caller passes and shown what the label must read; they differ when the text
    // is empty and the table's entry takes over.
    struct Case {
        bool darken, wait;
        std::string text, shown;
    };
    const Case cases[] = {
        {true, true, "Loading", "Loading"},
        {false, false, "", TableText(Zestrun::TextResGroupEnum::Popup, 1)},
        {true, false, "", TableText(Zestrun::TextResGroupEnum::Popup, 1)},
    };
    // Nothing hides the blocker between cases, so the second and third also show that a visible
    // blocker takes a new record in place.
    for (const Case& k : cases) {
        hub->PopupBlockInput(k.darken, k.wait, k.text);
        ASSERT_TRUE(b->IsDisplay());
        EXPECT_FLOAT_EQ(b->m_Image->color().a, k.darken ? 160.0f : 0.0f);
        EXPECT_EQ(b->m_WaitPanel->activeSelf(), k.wait);
        EXPECT_EQ(b->m_Text->text(), k.shown);
    }
    hub->HideBlockInput();
    // No frames are stepped: unlike the confirmation, the blocker disappears at once.
    EXPECT_FALSE(b->IsDisplay());

    // A record of another popup's type and a null record are refused alike, each with one error,
    // and the blocker stays hidden.
    b->Display(std::make_shared<ConfirmPanel::ConfirmPopupInfo>());
    b->Display(nullptr);
    EXPECT_FALSE(b->IsDisplay());
    EXPECT_EQ(log.Count(LogLevel::Error, "needs a BlockInputPopupInfo"), 2);
    // Changes the label alone; it works while the blocker is hidden and does not open it.
    b->ChangeText("changed");
    EXPECT_EQ(b->m_Text->text(), "changed");
}

TEST_F(ArenaHubTest, TheNicknamePopupShowsItsHintAndKeepsTheAction) {
    engine::LogCapture log;
    Zestrun::PopupPanel* hub = StandardHub();
    std::string chosen;
    auto* popup = dynamic_cast<Zestrun::NamePanel*>(
        hub->ShowChangeNamePopup("pick a name", Zestrun::PopupBasePanel::TextAction([&](std::string n) { chosen = n; })));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsDisplay());
    EXPECT_EQ(popup->m_TipsText->text(), "pick a name");
    // The popup keeps the record after opening, since the callback is needed only later, when a
    // name has been entered.
    ASSERT_TRUE(popup->m_Info && popup->m_Info->okCallback);
    // Called directly because the template has no input field or button that could trigger it.
    popup->m_Info->okCallback("Rin");
    EXPECT_EQ(chosen, "Rin");
    popup->Hide();
    // The base record type carries no hint or callback, so the popup rejects it and stays closed.
    popup->Display(std::make_shared<Zestrun::PopupInfo>());
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_EQ(log.Count(LogLevel::Error, "needs a NamePanelPopupInfo"), 1);
}

TEST_F(ArenaHubTest, TheDisplaySoundPlaysOnlyWithBothSourceAndClip) {
    Zestrun::PopupPanel* hub = StandardHub();
    // Recorded sounds are kept statically, so earlier ones are dropped before counting.
    engine::AudioRecorder::Clear();
    hub->PlayDisplaySound();
    auto* source = hub->gameObject()->AddComponent<engine::AudioSource>();
    hub->m_AudioSource = engine::Ref<engine::AudioSource>(source);
    // The first call had neither source nor clip, this one has a source only; both must pass
    // silently.
    hub->PlayDisplaySound();
    EXPECT_TRUE(engine::AudioRecorder::records().empty());
    auto* clip = new engine::AudioClip();
    clip->SetName("pop");
    // The name is set before the handover, because the unique_ptr gives ownership of the clip to
    // the asset store; the hub only refers to it.
    hub->m_DisplaySound = engine::Ref<engine::AudioClip>(
        static_cast<engine::AudioClip*>(engine::AssetStore::Adopt(std::unique_ptr<engine::Asset>(clip))));
    hub->PlayDisplaySound();
    ASSERT_EQ(engine::AudioRecorder::records().size(), 1u);
    EXPECT_TRUE(engine::AudioRecorder::records()[0].oneShot());
    EXPECT_EQ(engine::AudioRecorder::records()[0].clip, "pop");
}

}  // namespace
}  // namespace popups_test
