// The arena keycode page against the stand-in command page: the code typed
// or scanned (the value of "keycode", else "KEYCODE", else the whole text,
// its last 16 characters) is sent; the arena characters of the reply are
// unlocked and listed in one confirmation; a failure shows its error code's
// text; a scanned query with a key twice sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "shop/arena/ScannedKeycode.h"
#include "shop/arena/UIQRCodePanel.h"
#include "tests/backend/arena/ArenaFixture.h"

namespace {

// Two results look alike but differ: nullopt means the query was rejected because a key occurs
// twice, while an empty string is an ordinary result that happens to hold no code. A repeated key
// rejects the query even if it is not the keycode itself.
TEST(ScannedKeycode, TheCodeIsTheKeycodeValueElseTheUpperCaseKeyElseTheTextCutToItsLast16Characters) {
    struct Case {
        std::string text;
        std::optional<std::string> code;
    };
    // Twenty letters, A to T. The last 16 are E to T, so the first four are cut off.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const Case cases[] = {
        {"https://x.test/k?keycode=" + twenty + "&x=1", "EFGHIJKLMNOPQRST"},
        {"https://x.test/k?KEYCODE=SHORT", "SHORT"},
        {"https://x.test/k?KEYCODE=upper&keycode=lower", "lower"},
        {"SHORTCODE", "SHORTCODE"},
        {"0123456789abcdefXYZ", "3456789abcdefXYZ"},
        {"keycode=ABC", "ABC"},                         // no "?": the whole text is the query
        {"?keycode=a=b", "?keycode=a=b"},  // not one "=": dropped, the whole (short) text
        {"=x&=y", std::nullopt},                         // the empty key twice
        {"https://x.test/?keycode=A&keycode=B", std::nullopt},
        {"https://x.test/?a=1&a=2&keycode=C", std::nullopt},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ScannedKeycode::Extract(c.text), c.code) << c.text;
    // A long text without a query goes through the same cut, so its length does not matter.
    const std::string big(4096, 'k');
    EXPECT_EQ(ScannedKeycode::Extract(big), std::string(16, 'k'));
}

// Drives the page through its two entrances, OnConfirmKeyCode for typed codes and OnScanned for
// scanned ones. The command reaches the server asynchronously, so a test calls Settle() before it
// looks at requests, unlocks or the popup.
class ArenaKeycodePage : public arena_test::ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        // These two make up the character table. An id outside it, such as 99999, does not count
        // as an arena character. The name ids 6 and 7 pick the names shown in the confirmation.
        Zestrun::StaticResManager::SetCharInfos({Character(10006, 6), Character(10007, 7)});
        engine::GameObject* go = Rect("QRCodePanel");
        page = go->AddComponent<Zestrun::UIQRCodePanel>();
        page->m_KeyCodeInput = engine::Ref<engine::InputField>(Rect("Input", go)->AddComponent<engine::InputField>());
    }
    void TearDown() override {
        // The tables are static and would otherwise carry over into the next test.
        Zestrun::StaticResManager::ClearTables();
        ArenaFixture::TearDown();
    }
    static Zestrun::CharInfo Character(int32_t id, int32_t nameId) {
        Zestrun::CharInfo info;
        info.charInfoId = id;
        info.nameId = nameId;
        return info;
    }
    void Reply(const std::string& resources) {
        // The first inner array names the columns. The rows passed in are appended directly behind
        // it, so the argument has to begin with a comma.
        server->SetArenaDocument("useKeycode", R"({"Status":"Ok","useKeycode":{"Resources":[["ResourceType","ResourceId"])" +
                                                   resources + "]}}");
    }
    std::vector<std::string> SentData() const {
        std::vector<std::string> out;
        // The value is still percent-encoded here; a quotation mark appears as %22.
        for (const auto& r : Commands()) out.push_back(ValueOf(r, "d"));
        return out;
    }

    Zestrun::UIQRCodePanel* page = nullptr;
};

TEST_F(ArenaKeycodePage, TheCharactersOfTheReplyAreUnlockedAndListedInOneConfirmation) {
    // Mixes two known characters with a currency and an unknown character id, so the unlocks and
    // the list must both pick out the right rows.
    Reply(R"(,["Char",10006],["Goldcoin",50],["Char",99999],["Char",10007])");
    page->OnConfirmKeyCode();  // empty input: nothing sent
    page->m_KeyCodeInput->SetText("GIFT2024");
    page->OnConfirmKeyCode();
    ASSERT_TRUE(Settle());
    // The press with an empty input left no request, so the one command here is the typed code.
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_NE(SentData()[0].find("GIFT2024"), std::string::npos);
    Zestrun::GameConfigManager* config = Zestrun::GameConfigManager::I();
    EXPECT_TRUE(config->IsUnlockChar(10006));
    EXPECT_TRUE(config->IsUnlockChar(10007));
    EXPECT_FALSE(config->IsUnlockChar(99999));
    ASSERT_TRUE(PopupShown());
    const auto line = [](int nameId) {
        // Each character adds one line: its name set into popup text 12, followed by a line break.
        return CompositeFormat::Format(Popup(12), TableText(Zestrun::TextResGroupEnum::Char, nameId)) + "\n";
    };
    EXPECT_EQ(PopupText(), Popup(11) + "\n" + line(6) + line(7));
}

// The command succeeds, but with no arena character in the reply there is nothing to list, so no
// confirmation opens.
TEST_F(ArenaKeycodePage, AReplyWithoutArenaCharactersShowsNothing) {
    Reply(R"(,["Goldcoin",50],["Cash",10])");
    page->m_KeyCodeInput->SetText("COINS");
    page->OnConfirmKeyCode();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_FALSE(PopupShown());
}

TEST_F(ArenaKeycodePage, AFailureShowsTheTextOfItsErrorCode) {
    // 508, 509, 510 and 512 have texts of their own, while 511, 513 and 600 share text 6.
    const std::pair<int, int> table[] = {{508, 7}, {509, 9}, {510, 8}, {511, 6}, {512, 10}, {513, 6}, {600, 6}};
    for (const auto& [code, text] : table) EXPECT_EQ(Zestrun::UIQRCodePanel::FailPopupText(code), text) << code;
    server->SetArenaDocument("useKeycode", R"({"Status":"Error","ErrorCode":509})");
    page->m_KeyCodeInput->SetText("BADCODE");
    page->OnConfirmKeyCode();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), Popup(9));
}

// The stand-in's own answers (content/backend/arena/keycodes.json): the
// sample code scanned from its URL unlocks two characters, "BADCODE" fails
// with 509, and a code it does not list (case counts) gets the method's file.
TEST_F(ArenaKeycodePage, TheStandInAnswersTheSampleCodeWithTwoCharactersAndBadcodeWith509) {
    // Replaces the table from SetUp, because the sample code unlocks 10009, which that table does
    // not hold.
    Zestrun::StaticResManager::SetCharInfos({Character(10006, 6), Character(10009, 9)});
    Zestrun::GameConfigManager* config = Zestrun::GameConfigManager::I();
    const auto line = [](int nameId) {
        return CompositeFormat::Format(Popup(12), TableText(Zestrun::TextResGroupEnum::Char, nameId)) + "\n";
    };
    page->OnScanned("https://brawlden.example/gift?keycode=BDGIFTARENADUO2027QX");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(config->IsUnlockChar(10006));
    EXPECT_TRUE(config->IsUnlockChar(10009));
    EXPECT_EQ(PopupText(), Popup(11) + "\n" + line(6) + line(9));

    struct Case {
        const char* code;
        std::string popup;
    };
    // The second case differs from the first in letter case alone and gets the ordinary answer
    // instead of the error. The third is an unlisted code of a different form with the same
    // result.
    const Case cases[] = {{"BADCODE", Popup(9)}, {"badcode", Popup(11) + "\n" + line(6)}, {"DEMO-1", Popup(11) + "\n" + line(6)}};
    for (const Case& c : cases) {
        // The last confirmation is closed first; otherwise PopupShown() could be true because of
        // the case before.
        confirm->Hide();
        page->m_KeyCodeInput->SetText(c.code);
        page->OnConfirmKeyCode();
        ASSERT_TRUE(Settle()) << c.code;
        ASSERT_TRUE(PopupShown()) << c.code;
        EXPECT_EQ(PopupText(), c.popup) << c.code;
    }
    // One scanned code and three typed ones.
    EXPECT_EQ(Commands().size(), 4u);
}

TEST_F(ArenaKeycodePage, AScannedCodeIsCutAndAQueryWithAKeyTwiceSendsNothing) {
    Reply(R"(,["Goldcoin",1])");
    page->OnScanned("https://x.test/k?keycode=ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Commands().size(), 1u);
    // The encoded quotation marks on both sides pin the whole value: the code sent is exactly
    // these 16 characters, with nothing left of the first four.
    EXPECT_NE(SentData()[0].find("%22EFGHIJKLMNOPQRST%22"), std::string::npos) << SentData()[0];
    page->OnScanned("");  // an empty code is not sent
    page->OnScanned("https://x.test/k?keycode=");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Commands().size(), 1u);
    // Capturing starts here so that the warning counted below belongs to the rejected scan alone.
    engine::LogCapture log;
    page->OnScanned("https://x.test/k?keycode=SECRETONE&keycode=SECRETTWO");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Commands().size(), 1u);
    // The rejected scan shows text 6, the same one the shared error codes lead to.
    EXPECT_EQ(PopupText(), Popup(6));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The warning must not repeat the scanned text, since a keycode is worth something to whoever
    // reads the log.
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << e.text;
}

TEST_F(ArenaKeycodePage, TheFinishedFadeSetsUpTheTopBarWithTitleBackButtonAndCounters) {
    engine::GameObject* sceneGo = Rect("MainScene");
    auto* scene = sceneGo->AddComponent<Zestrun::UIMainScene>();
    auto* bar = Rect("TopBar", sceneGo)->AddComponent<Zestrun::UITopBarObj>();
    // Walks over pointers to members, so the five parts get an object each without a line for
    // every field.
    for (auto part : {&Zestrun::UITopBarObj::m_MainBar, &Zestrun::UITopBarObj::m_TitleBg, &Zestrun::UITopBarObj::m_BackBtn,
                      &Zestrun::UITopBarObj::m_CoinObj, &Zestrun::UITopBarObj::m_CrystalObj})
        bar->*part = engine::Ref<engine::GameObject>(Rect("Part", bar->gameObject()));
    bar->m_Title = engine::Ref<engine::UIText>(Rect("Title", bar->gameObject())->AddComponent<engine::UIText>());
    scene->m_TopBarObj = engine::Ref<Zestrun::UITopBarObj>(bar);
    // Switched off beforehand, so finding it active later proves that FadeInFinish turned it on.
    bar->m_CoinObj->SetActive(false);
    // The test hands the page no scene, so the scene must be reachable through Instance() before
    // the fade ends.
    ASSERT_EQ(Zestrun::UIMainScene::Instance(), scene);
    page->FadeInFinish();
    EXPECT_TRUE(bar->m_TitleBg->activeSelf());
    EXPECT_TRUE(bar->m_BackBtn->activeSelf());
    EXPECT_FALSE(bar->m_MainBar->activeSelf());
    EXPECT_TRUE(bar->m_CoinObj->activeSelf());
    EXPECT_TRUE(bar->m_CrystalObj->activeSelf());
    EXPECT_EQ(bar->m_Title->text(), TableText(Zestrun::TextResGroupEnum::PanelTitle, 5));
}

}  // namespace
