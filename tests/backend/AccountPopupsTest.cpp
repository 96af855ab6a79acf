// The account-binding page and the playtime-limit notice on a real popup
// hub, answered by the publisher SDK stand-in: the account answer's marks
// and claim buttons, the panels' way through a binding and its failures,
// the claims' cash and flags (read back after a restart), and the limit
// notice's buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../ui/PopupFixture.h"
#include "backend/popups/PopupBindAccountPanel.h"
#include "backend/popups/PopupRealNameNevigate.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/content/ContentLoader.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/io/Preferences.h"
#include "engine/ui/InputField.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/pavik/PluginManager.h"

namespace {

using Panel = PopupBindAccountPanel::PanelType;
using Answer = engine::PavikSdkStandIn::Answer;

// Expected texts come from the game's own text resources by group and index, so the tests do not
// depend on their wording.
std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index); }

// Runs the popups against a real profile in a temporary data folder and against scripted SDK
// answers. SetUp makes the folder once; Start builds the rest and can run again over the same
// folder, which is how Restart works.
class AccountPopupsTest : public popups_test::PopupFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-account-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X characters in place, so the pattern
        // has to be a writable string and is read back afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        // The switch is global, so its old value is kept for TearDown to put back.
        m_SavedPavik = GameConfig::EnablePavik;
        GameConfig::EnablePavik = true;
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        Start();
    }
    void TearDown() override {
        // Restart leaves the preferences alone, so they last through a simulated restart and are
        // cleared only at the end of the test.
        engine::Preferences::DeleteAll();
        m_Loader.reset();
        PopupFixture::TearDown();
        engine::CredentialStore::Reset();
        GameConfig::EnablePavik = m_SavedPavik;
        // With an error code, a folder that cannot be removed does not make TearDown throw.
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }
    // A run: the engine, the profile over the data folder, the SDK and its receiver, the hub.
    void Start() {
        // The base fixture is brought up here and not in SetUp, so that Restart can tear it down
        // and go through a full start again.
        PopupFixture::SetUp();
        engine::CredentialStore::Reset();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        engine::Folders::SetContentRoot(BD_CONTENT_DIR);
        engine::Folders::SetPersistentDataPath(m_Data);
        GameConfig::OnlineMode = false;
        engine::GameObject* go = engine::GameObject::Create("Profile");
        // The object stays inactive while its components are added and linked. The Inventory would
        // otherwise wake before its resource references and initLoadGame are set.
        go->SetActive(false);
        m_Inv = go->AddComponent<Inventory>();
        m_Inv->charInfoRes = go->AddComponent<CharInfoRes>();
        m_Inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        m_Inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
        m_Inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
        m_Inv->initLoadGame = true;  // read the save of an earlier run
        go->SetActive(true);
        OfflineManager::Instance();
        m_Sdk = engine::PavikSdkStandIn::Install();
        engine::FlurryAgentStandIn::Install();
        engine::TalkingDataStandIn::Install();
        // The SDK's answers are addressed to an object by name, so the receiver has to carry
        // exactly this one.
        engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
        m_Manager = engine::GameObject::Create("Managers")->AddComponent<PluginManager>();
        Step(3);
        m_Hub = Hub({BindTemplate(), ConfirmTemplate(), NoticeTemplate()});
    }
    void Restart() {
        Step(2);  // the dirty profile saves
        m_Loader.reset();
        PopupFixture::TearDown();
        Start();
    }

    // Builds just enough of the page for its fields to be filled. The parts get no layout, since
    // the tests call the page's handlers directly and read the state of its objects.
    static PopupBase* BindTemplate() {
        PopupBase* templ = Template<PopupBase>("bindAccountPanel");
        engine::GameObject* root = templ->gameObject();
        auto* page = root->AddComponent<PopupBindAccountPanel>();
        auto text = [&](const char* name) { return engine::Ref<engine::UIText>(Rect(name, root)->AddComponent<engine::UIText>()); };
        auto part = [&](const char* name) { return engine::Ref<engine::GameObject>(Rect(name, root)); };
        page->m_TitleText = text("Title");
        page->m_playerIDText = text("PlayerId");
        page->m_PhoneNoText = text("PhoneNo");
        page->m_PanelMain = part("Main");
        page->m_PanelPhone1 = part("Phone1");
        page->m_PanelPhone2 = part("Phone2");
        page->m_PanelName = part("Name");
        page->m_BindQQGroup = part("QQGroup");
        // These marks, buttons and reward positions are plain objects with one common name; the
        // tests reach them through the page's fields and not by path.
        for (auto* m : {&page->m_BindPhoneOK, &page->m_BindPhoneNo, &page->m_BindWeChatOK, &page->m_BindWeChatNo,
                        &page->m_BindQQOK, &page->m_BindQQNo, &page->m_BindNameOK, &page->m_BindNameNo,
                        &page->m_BindPhoneGetBtn, &page->m_BindQQAndWeChatGetBtn, &page->m_BindNameGetBtn,
                        &page->m_BindPhoneGetBtn_Empty, &page->m_BindQQAndWeChatGetBtn_Empty,
                        &page->m_BindNameGetBtn_Empty, &page->m_BindPhoneRewardPos, &page->m_BindQQAndWeChatRewardPos,
                        &page->m_BindNameRewardPos})
            *m = part("Part");
        page->m_WaitResponsePanel = part("Wait");
        engine::GameObject* icon = Rect("Icon", root);
        // The slot serves as the template for reward items and is switched off so that it does not
        // show as an item itself.
        icon->SetActive(false);
        auto* slot = icon->AddComponent<UIInvItemSlot>();
        slot->m_CashIcon = engine::Ref<engine::GameObject>(Rect("Cash", icon));
        slot->m_ItemName = engine::Ref<engine::UIText>(Rect("Name", icon)->AddComponent<engine::UIText>());
        page->m_InvItemTemplate = engine::Ref<engine::GameObject>(icon);
        for (auto* f : {&page->m_PhoneNumberText, &page->m_PhoneCodeText, &page->m_NameText, &page->m_NameIdText})
            *f = engine::Ref<engine::InputField>(Rect("Field", root)->AddComponent<engine::InputField>());
        return templ;
    }
    // Unlike the bind page, the notice needs real rectangles, because one test clicks it through
    // the raycaster. Its root is stretched over its parent by anchors from (0, 0) to (1, 1).
    static PopupBase* NoticeTemplate() {
        auto* notice = Template<PopupRealNameNevigate>("RealNameNevigatePanel");
        engine::GameObject* root = notice->gameObject();
        notice->m_Text = engine::Ref<engine::UIText>(Rect("Text", root)->AddComponent<engine::UIText>());
        static_cast<engine::RectTransform*>(root->transform())
            ->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Three buttons side by side, each with a graphic the raycaster hits.
        auto button = [&](const char* name, float x) {
            engine::GameObject* go = Rect(name, root);
            // Offsets are measured from the centre. At a width of 120, the buttons at -200, 0 and
            // 200 span -260 to -140, -60 to 60 and 140 to 260, so they do not overlap and a click
            // hits just one.
            static_cast<engine::RectTransform*>(go->transform())
                ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {120, 50});
            go->AddComponent<engine::Image>();
            return engine::Ref<engine::Button>(go->AddComponent<engine::Button>());
        };
        notice->m_BtnCont = button("Cont", -200);
        notice->m_BtnQuit = button("Quit", 0);
        notice->m_BtnAuth = button("Auth", 200);
        return notice;
    }
    // Opens the page and lets the account answer (scripted by the caller) arrive.
    PopupBindAccountPanel* Open() {
        m_Hub->PopupBindAccount();
        // The SDK answers in a later step and not inside the call; without this step the page
        // would still show the marks that Main set on opening.
        Step();
        return m_Hub->GetBindAccountPanel()->gameObject()->GetComponent<PopupBindAccountPanel>();
    }
    // This only scripts the reply. It has to come before Open, or before the press that makes the
    // page ask for the account again.
    void AccountIs(const std::string& answer) { m_Sdk->SetAnswer("getAccount", Answer{"", answer}); }
    std::string LastMessage() {
        // A hidden panel gives an empty string, so a message left over from earlier cannot pass
        // for a new one.
        ConfirmPanel* confirm = m_Hub->GetConfirmPanel();
        return confirm && confirm->IsDisplay() ? confirm->m_Text->text() : std::string();
    }
    static bool On(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }

    std::unique_ptr<engine::ContentLoader> m_Loader;
    std::filesystem::path m_Data;
    bool m_SavedPavik = true;
    Inventory* m_Inv = nullptr;
    std::shared_ptr<engine::PavikSdkStandIn> m_Sdk;
    PluginManager* m_Manager = nullptr;
    PopupPanel* m_Hub = nullptr;
};

// The fields drive separate marks: a non-empty phone sets the phone mark, is_auth 1 sets the name
// mark while 2 does not, and bind_type 1 means QQ, 2 WeChat and 3 neither. QQ and WeChat share one
// claim button, which shows for either.
TEST_F(AccountPopupsTest, TheAccountAnswerSetsTheMarksAndTheClaimButtons) {
    struct Case {
        const char* answer;  // id|phone|is_auth|bind_type
        bool phone, wechat, qq, name;
    };
    const Case cases[] = {
        {"7||0|2", false, true, false, false},
        {"7|13800000000|1|1", true, false, true, true},
        {"7|13800000000|2|3", true, false, false, false},
        {"garbage", false, false, false, false},  // ignored: the marks stay as Main set them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        AccountIs(c.answer);
        PopupBindAccountPanel* page = Open();
        EXPECT_EQ(On(page->m_BindPhoneOK), c.phone);
        EXPECT_EQ(On(page->m_BindPhoneNo), !c.phone);
        EXPECT_EQ(On(page->m_BindWeChatOK), c.wechat);
        EXPECT_EQ(On(page->m_BindQQOK), c.qq);
        EXPECT_EQ(On(page->m_BindNameOK), c.name);
        EXPECT_EQ(On(page->m_BindNameNo), !c.name);
        // A claim button and its Empty twin take turns: with nothing claimed yet, the button shows
        // when the account is bound and the twin when it is not.
        EXPECT_EQ(On(page->m_BindQQAndWeChatGetBtn), c.wechat || c.qq);
        EXPECT_EQ(On(page->m_BindQQAndWeChatGetBtn_Empty), !(c.wechat || c.qq));
        EXPECT_EQ(On(page->m_BindPhoneGetBtn), c.phone);
        EXPECT_EQ(On(page->m_BindNameGetBtn), c.name);
        // The shown ID does not come from the account answer, whose own id is 7.
        EXPECT_EQ(page->m_playerIDText->text(), "100001");
        ASSERT_TRUE(page->m_BindPhoneItem);
        EXPECT_EQ(page->m_BindPhoneItem->transform()->parent(), page->m_BindPhoneRewardPos->transform());
        page->OnClosePressed();
        // These flags live on the page, which the next case opens again; they are cleared so that
        // one case's QQ or WeChat binding does not show in the next.
        page->m_QQBinded = page->m_WeChatBinded = false;
    }
}

// Follows the page from Main through Phone1 and Phone2 and back to Main. Only a successful answer
// moves it forward: an answer of 0 keeps the panel and shows a message, and no answer at all keeps
// the wait panel up.
TEST_F(AccountPopupsTest, APhoneBindingGoesThroughItsPanelsAndFailuresKeepThePanel) {
    AccountIs("7||0|0");
    PopupBindAccountPanel* page = Open();
    page->OnPhonePressed();
    EXPECT_EQ(page->m_currPanelType, Panel::Phone1);
    EXPECT_EQ(page->m_PhoneNumberText->text(), Text(TextResGroupEnum::UIText, 201));

    // A failed code request keeps Phone1 and says so.
    m_Sdk->SetAnswer("getVerificationCode", Answer{"", "0"});
    page->m_PhoneNumberText->SetText("13800000000");
    page->OnPhone1NextPressed();
    // The wait panel goes up with the request itself and comes down with the answer, even when
    // that answer is a failure.
    EXPECT_TRUE(On(page->m_WaitResponsePanel));
    Step();
    EXPECT_FALSE(On(page->m_WaitResponsePanel));
    EXPECT_EQ(page->m_currPanelType, Panel::Phone1);
    EXPECT_EQ(LastMessage(), Text(TextResGroupEnum::UIText, 197));
    // Hidden so that a later LastMessage cannot pick up this text again.
    m_Hub->GetConfirmPanel()->Hide();

    // A silent SDK leaves the wait panel up.
    m_Sdk->SetAnswer("getVerificationCode", Answer{"", "1", 0, true});
    page->OnPhone1NextPressed();
    Step(3);
    EXPECT_TRUE(On(page->m_WaitResponsePanel));

    // The earlier request was never answered, yet a new one can be sent from the same panel. A
    // default Answer counts as success.
    m_Sdk->SetAnswer("getVerificationCode", Answer{});
    page->OnPhone1NextPressed();
    Step();
    EXPECT_EQ(page->m_currPanelType, Panel::Phone2);
    EXPECT_EQ(page->m_PhoneNoText->text(), CompositeFormat::Format(Text(TextResGroupEnum::UIText, 195), "13800000000"));
    page->OnBackPressed();  // back from Phone2: Phone1 with the field reset
    EXPECT_EQ(page->m_currPanelType, Panel::Phone1);
    EXPECT_EQ(page->m_PhoneNumberText->text(), Text(TextResGroupEnum::UIText, 201));

    // Next without editing sends the field's first text; the number is a secret in the journal.
    page->OnPhone1NextPressed();
    Step();
    // Set before the press, because Main asks for the account by itself as soon as the login has
    // succeeded.
    AccountIs("7|13800000000|0|0");
    page->OnPhone2NextPressed();
    Step(2);  // the login answer, then the account asked again by Main
    EXPECT_EQ(page->m_currPanelType, Panel::Main);
    EXPECT_TRUE(On(page->m_BindPhoneOK));
    // The number was sent to the SDK above, yet the description of a journalled call must not show
    // it.
    for (const auto& call : engine::AndroidBridge::CallsOf(PavikPlugin::PluginClassName)) {
        const std::string line = engine::AndroidBridge::Describe(call);
        EXPECT_EQ(line.find("13800000000"), std::string::npos) << line;
    }
    // A bound phone stops the press with a message, so a second binding cannot begin from Main.
    page->OnPhonePressed();  // already bound
    EXPECT_EQ(LastMessage(), Text(TextResGroupEnum::UIText, 205));
    EXPECT_EQ(page->m_currPanelType, Panel::Main);
}

// Both buttons use the one SDK call bindUserInfo and differ in its argument, 1 for WeChat and 0
// for QQ. These are not the bind_type numbers of the account answer, where WeChat is 2 and QQ is
// 1.
TEST_F(AccountPopupsTest, QQAndWeChatBindThenAskForTheAccountAndAFailureSaysSo) {
    AccountIs("7||0|0");
    PopupBindAccountPanel* page = Open();
    m_Sdk->SetAnswer("bindUserInfo", Answer{"", "0"});
    page->OnWeChatPressed();
    EXPECT_TRUE(On(page->m_WaitResponsePanel));
    Step();
    EXPECT_FALSE(On(page->m_WaitResponsePanel));
    EXPECT_EQ(LastMessage(), Text(TextResGroupEnum::UIText, 200));
    m_Hub->GetConfirmPanel()->Hide();

    m_Sdk->SetAnswer("bindUserInfo", Answer{});
    // The marks follow this account answer and not the button that was pressed, so it has to be
    // scripted before the binding succeeds and the page asks again.
    AccountIs("7||0|1");
    page->OnQQPressed();
    Step(2);  // the binding's answer, then the account's
    EXPECT_TRUE(On(page->m_BindQQOK));
    EXPECT_FALSE(On(page->m_BindWeChatOK));
    EXPECT_TRUE(On(page->m_BindQQAndWeChatGetBtn));
    // The journal keeps the failed WeChat attempt as well, so both presses appear in their order.
    const auto calls = engine::AndroidBridge::CallsOf(PavikPlugin::PluginClassName);
    std::vector<std::string> binds;
    for (const auto& call : calls)
        if (call.method == "bindUserInfo") binds.push_back(engine::AndroidBridge::Describe(call.args.at(0)));
    EXPECT_EQ(binds, (std::vector<std::string>{"1", "0"}));  // WeChat 1, QQ 0
}

// The account has a phone, a confirmed name and a WeChat binding, so three claims are open. Two
// are taken, paying 8000 together, and the name claim is left to show that the flags are
// independent.
TEST_F(AccountPopupsTest, ClaimsPayOnceAndTheirFlagsSurviveARestart) {
    AccountIs("7|13800000000|1|2");
    PopupBindAccountPanel* page = Open();
    m_Inv->cash = 0;
    page->OnGetBindPhoneRewardBtnPress();
    // The QQ handler also serves WeChat: the account here is bound by WeChat, bind_type 2, and the
    // claim still pays and sets m_IsGetBindQQReward.
    page->OnGetBindQQRewardBtnPress();
    EXPECT_EQ(m_Inv->cash, 8000);
    EXPECT_TRUE(m_Inv->m_IsGetBindPhoneReward);
    EXPECT_TRUE(m_Inv->m_IsGetBindQQReward);
    EXPECT_FALSE(m_Inv->m_IsGetBindNameReward);
    // A paid claim swaps its button for the Empty one at once, without asking for the account
    // again.
    EXPECT_FALSE(On(page->m_BindPhoneGetBtn));
    EXPECT_TRUE(On(page->m_BindPhoneGetBtn_Empty));
    EXPECT_TRUE(On(page->m_BindNameGetBtn));
    ConfirmPanel* got = m_Hub->GetConfirmPanel();
    ASSERT_TRUE(got->IsDisplay());

    Restart();
    // m_Inv now points to a new Inventory, so these values come from the save and not from memory.
    EXPECT_EQ(m_Inv->cash, 8000);
    EXPECT_TRUE(m_Inv->m_IsGetBindPhoneReward);
    EXPECT_TRUE(m_Inv->m_IsGetBindQQReward);
    AccountIs("7|13800000000|1|2");
    page = Open();
    // Being bound is no longer enough for the button: the saved flag hides it, while the unclaimed
    // name reward is still offered.
    EXPECT_FALSE(On(page->m_BindPhoneGetBtn));  // also after reopening
    EXPECT_TRUE(On(page->m_BindPhoneGetBtn_Empty));
    EXPECT_FALSE(On(page->m_BindQQAndWeChatGetBtn));
    EXPECT_TRUE(On(page->m_BindNameGetBtn));
}

// The limit text decides between Continue and Quit: plain 1 leaves only Quit, and any other text
// tried here, the empty one included, gives Continue. The status decides about Auth, which shows
// for NoAuthPlaytimeLimit and not for the two Minors statuses.
TEST_F(AccountPopupsTest, TheLimitNoticeOffersWhatItsStatusAllowsAndClearsOnlyWhenFinished) {
    struct Case {
        PavikRealNameStatus status;
        const char* limit;
        bool cont, quit, auth;
    };
    const Case cases[] = {
        {PavikRealNameStatus::MinorsPlaytimeLimit, "0", true, false, false},
        {PavikRealNameStatus::NoAuthPlaytimeLimit, "1", false, true, true},
        {PavikRealNameStatus::MinorsCurfewLimit, "", true, false, false},
        {PavikRealNameStatus::NoAuthPlaytimeLimit, "\xff\x01 1", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        m_Hub->PopupRealNameNevigate(c.status, c.limit);
        PopupRealNameNevigate* notice = m_Hub->GetRealNameNevigate();
        ASSERT_TRUE(notice->IsDisplay());
        // The notice's texts lie in a row from index 97 in the order of the status numbers, so
        // reordering the enum would show the wrong text.
        EXPECT_EQ(notice->m_Text->text(), Text(TextResGroupEnum::Popup, 97 + static_cast<int32_t>(c.status)));
        EXPECT_EQ(notice->m_BtnCont->gameObject()->activeSelf(), c.cont);
        EXPECT_EQ(notice->m_BtnQuit->gameObject()->activeSelf(), c.quit);
        EXPECT_EQ(notice->m_BtnAuth->gameObject()->activeSelf(), c.auth);
        // The notice was opened through the hub, so this event is what gives the manager a status
        // for Continue to clear. The check below asks only whether the status is None, so one
        // event serves all the cases.
        m_Sdk->Notify("OnNoAuthPlaytimeLimit", c.limit);  // the manager's status
        Step();
        notice->OnBtnCont();
        EXPECT_EQ(notice->IsDisplay(), !c.cont) << "Continue with limit text 1 does nothing";
        EXPECT_EQ(m_Manager->GetPavikRealnameStatus() == PavikRealNameStatus::None, c.cont);
        // Needed for the case where Continue did nothing and the notice is still up.
        notice->Hide();
    }

    // The bind-account view: a failure leaves the notice, a success clears and closes it.
    m_Sdk->Notify("OnNoAuthPlaytimeLimit", "1");
    // Nothing calls the hub here; the notification alone brings the notice up within these two
    // steps.
    Step(2);
    PopupRealNameNevigate* notice = m_Hub->GetRealNameNevigate();
    ASSERT_TRUE(notice->IsDisplay());
    // An answer of 0 must leave both the notice and the status, or a failed binding would lift the
    // limit.
    m_Sdk->SetAnswer("showBindAccountView", Answer{"", "0"});
    notice->OnBtnAuth();
    Step();
    EXPECT_TRUE(notice->IsDisplay());
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::NoAuthPlaytimeLimit);
    m_Sdk->SetAnswer("showBindAccountView", Answer{"", "1"});
    notice->OnBtnAuth();
    Step();
    EXPECT_FALSE(notice->IsDisplay());
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);
}

// The notice driven through the UI: clicks land on its buttons through the
// canvas's raycaster and input module.
TEST_F(AccountPopupsTest, ClicksOnTheNoticeContinueOrAuthenticateAsItsButtonsAllow) {
    // A click needs the whole chain: a canvas with a root rectangle, a raycaster to find the
    // button, and an event system with an input module to deliver the press.
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* system = engine::GameObject::Create("EventSystem");
    system->AddComponent<engine::EventSystem>();
    system->AddComponent<engine::StandaloneInputModule>();
    engine::GameObject* hub = m_Hub->gameObject();
    // The hub was built outside a canvas, so it is moved under this one and stretched over it; the
    // button offsets then count from the canvas's centre.
    hub->transform()->SetParent(canvas->transform(), false);
    static_cast<engine::RectTransform*>(hub->transform())->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    PopupRealNameNevigate* notice = m_Hub->GetRealNameNevigate();
    // The handlers are bound to the hub's own notice, the one the clicks act on. Quit gets none,
    // as this test does not click it.
    notice->m_BtnCont->onClick().AddListener(engine::Delegate<void()>(notice, &PopupRealNameNevigate::OnBtnCont));
    notice->m_BtnAuth->onClick().AddListener(engine::Delegate<void()>(notice, &PopupRealNameNevigate::OnBtnAuth));
    // The path starts at the top-level canvas, so it holds only now that the hub has been moved
    // under it.
    const std::string path = "/Canvas/" + hub->GetName() + "/" + notice->gameObject()->GetName();

    m_Sdk->Notify("OnNoAuthPlaytimeLimit", "1");
    Step(2);
    ASSERT_TRUE(notice->IsDisplay());
    // A hidden button makes the click itself fail, which tells it apart from a click that lands
    // and has no effect.
    EXPECT_FALSE(engine::UIDriver::Click(path + "/Cont").ok);  // hidden: only quit or authenticate
    m_Sdk->SetAnswer("showBindAccountView", Answer{"", "0"});
    ASSERT_TRUE(engine::UIDriver::Click(path + "/Auth").ok);
    Step();
    EXPECT_TRUE(notice->IsDisplay());
    m_Sdk->SetAnswer("showBindAccountView", Answer{"", "1"});
    ASSERT_TRUE(engine::UIDriver::Click(path + "/Auth").ok);
    Step();
    EXPECT_FALSE(notice->IsDisplay());
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);

    m_Sdk->Notify("OnMinorsPlaytimeLimit", "0");
    Step(2);
    ASSERT_TRUE(notice->IsDisplay());
    EXPECT_FALSE(engine::UIDriver::Click(path + "/Auth").ok);  // hidden for minors
    // Continue acts within the click and waits for no SDK answer, so the checks follow without a
    // step, unlike those after Auth.
    ASSERT_TRUE(engine::UIDriver::Click(path + "/Cont").ok);
    EXPECT_FALSE(notice->IsDisplay());
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);
}

}  // namespace
