// The name rules and the rename screen, with the shipped banned-word and
// name tables and a profile made in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "../main/MainMenuFixture.h"
#include "engine/core/app/Log.h"
#include "foundation/tables/OfflineTable.h"
#include "engine/core/random/Random.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "menus/party/UIPlayerChangeNamePanel.h"
#include "profile/offline/NameRules.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/RandomNameData.h"
#include "social/friends/FriendManager.h"

namespace {

// Characters of known widths: é (U+00E9, 2 bytes, width 2), 中 (U+4E2D, 3
// bytes, width 2) and 😀 (U+1F600, 4 bytes, two UTF-16 units, width 4).
const std::string kE = "\xC3\xA9";
const std::string kHan = "\xE4\xB8\xAD";
const std::string kEmoji = "\xF0\x9F\x98\x80";

std::string Times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The shipped build settings and content pack (its offline tables).
struct ShippedContent {
    // The settings are loaded first, then the application and the content loader are made. Keep
    // this object alive while the tables are in use.
    ShippedContent() {
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        app = std::make_unique<engine::Application>();
        loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        loader->Install();
    }
    // Members are destroyed in reverse order, so the loader goes before the application. Swapping
    // the two declarations would turn that round.
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ContentLoader> loader;
};

TEST(NameRules, WidthCutAndValidity) {
    struct Case {
        const char* what;
        std::string text;
        std::string cleaned;
        bool valid;
    };
    // The limit is a width of 10. Five Han characters take 5 * 2 = 10 and fit, and six take 12 and
    // lose the last. Two emoji and two letters are 4 + 4 + 2 = 10. After seven letters an emoji
    // would reach 11 and is dropped whole, while after six it ends exactly at 10.
    const Case cases[] = {
        {"two letter pairs with a space", "ab cd", "abcd", false},
        {"the joined four letters", "abcd", "abcd", true},
        {"ten letters", "abcdefghij", "abcdefghij", true},
        {"eleven letters", "abcdefghijk", "abcdefghij", false},
        {"five characters above 127", Times(kHan, 5), Times(kHan, 5), true},
        {"six characters above 127", Times(kHan, 6), Times(kHan, 5), false},
        {"two-byte characters", Times(kE, 6), Times(kE, 5), false},
        {"characters above U+FFFF count 4", Times(kEmoji, 2) + "ab", Times(kEmoji, 2) + "ab", true},
        {"the cut never splits one above U+FFFF", "abcdefgh" + kEmoji, "abcdefgh", false},
        {"one above U+FFFF after 7 units", "abcdefg" + kEmoji, "abcdefg", false},
        {"one above U+FFFF after 6 units", "abcdef" + kEmoji, "abcdef" + kEmoji, true},
        {"empty", "", "", false},
        {"all whitespace", " \t\n ", "", false},
        {"a banned word in another case", "xAdMiNx", "xAdMiNx", false},
        {"a banned word in its own case", "gm", "gm", false},
    };
    ShippedContent content;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleaning removes whitespace and cuts the width but leaves banned words in, so a cleaned
        // name can still be refused. A name that cleaning would change is not valid either, as "ab
        // cd" shows.
        EXPECT_EQ(NameRules::GetValidNameStr(c.text), c.cleaned);
        EXPECT_EQ(NameRules::IsValidName(c.text), c.valid);
    }
}

TEST(NameRules, ABannedWordIsLoggedWithTheName) {
    ShippedContent content;
    engine::LogCapture log;
    EXPECT_FALSE(NameRules::IsBanNamePass("SuperGM"));
    // The message holds the name as typed and then the word as the table has it. "GM" matches
    // "gm", so case does not count.
    EXPECT_TRUE(log.Contains("SuperGM : gm"));
    EXPECT_TRUE(NameRules::IsBanNamePass("IronWolf"));
    // Each string contains the empty string, so an empty entry in the list would ban every name if
    // it were not passed over. "wolves" does not occur in "IronWolf", which therefore passes.
    EXPECT_TRUE(NameRules::IsBanNamePass("IronWolf", {"", "wolves"})) << "an empty word bans nothing";
}

TEST(NameRules, EveryShippedRandomNameIsValid) {
    ShippedContent content;
    const auto firsts = OfflineResourceLoader::GetPreRandomNameDataList();
    const auto seconds = OfflineResourceLoader::GetPostRandomNameDataList();
    ASSERT_TRUE(firsts && seconds);
    // The lower bounds keep the loops below from passing over empty tables. With at least 20
    // entries on each side, 400 or more joined names are checked.
    EXPECT_GE(firsts->size(), 20u);
    EXPECT_GE(seconds->size(), 20u);
    for (const auto& a : *firsts)
        for (const auto& b : *seconds) {
            const std::string name = a->nameStr.value_or("") + b->nameStr.value_or("");
            EXPECT_TRUE(NameRules::IsValidName(name)) << name;
        }
}

// A friend manager whose registration answers a scripted code.
class ScriptedFriendManager : public FriendManager {
public:
    FriendNetCode answer = FriendNetCode::NET_SUCCESS;
    int registrations = 0;
    // Answers within the call, so a test sees the outcome right after confirming, without stepping
    // a frame. The call is counted even when no handler is given.
    void RegisterAccount(ResultHandler handler) override {
        ++registrations;
        if (handler) handler(answer);
    }
};

class ChangeNameTest : public menus_test::MainMenuFixture {
protected:
    // The parts are wired while the object is inactive, then enabling fills them. No frame is
    // stepped, so what the tests read next comes from enabling alone. The profile must exist
    // before this.
    UIPlayerChangeNamePanel* Panel() {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("ChangeNamePanel");
        go->SetActive(false);
        auto* panel = go->AddComponent<UIPlayerChangeNamePanel>();
        engine::GameObject* input = engine::GameObject::Create<engine::RectTransform>("Input", go->transform());
        panel->m_NameInput = input->AddComponent<engine::InputField>();
        panel->m_InvalidNameWarning = engine::GameObject::Create<engine::RectTransform>("Warning", go->transform());
        engine::GameObject* cost = engine::GameObject::Create<engine::RectTransform>("Cost", go->transform());
        panel->m_CrystalCostText = cost->AddComponent<engine::UIText>();
        go->SetActive(true);
        return panel;
    }
    static void Type(UIPlayerChangeNamePanel* p, const std::string& name) { p->m_NameInput->SetText(name); }
    static bool Open(UIPlayerChangeNamePanel* p) { return p->gameObject()->activeSelf(); }
    static bool Warned(UIPlayerChangeNamePanel* p) { return p->m_InvalidNameWarning->activeSelf(); }
};

TEST_F(ChangeNameTest, WithAServerAccountARenameCostsTwentyGoldCoins) {
    struct Case {
        int gold;
        bool renamed;
        int goldAfter;
    };
    // The edge of the price: 19 coins refuse the rename and stay 19, while 20 are just enough and
    // leave 0. A refused rename keeps the screen open and the old name stored.
    for (const Case& c : {Case{19, false, 19}, Case{20, true, 0}}) {
        SCOPED_TRACE(c.gold);
        Inventory* inv = MakeProfile([&](Inventory& i) {
            // The id is what makes this a profile with a server account. The tests without it pay
            // nothing.
            i.playerUniqueId = std::string("123");
            i.playerName = std::string("Old");
            i.goldcoin = c.gold;
        });
        UIPlayerChangeNamePanel* panel = Panel();
        EXPECT_EQ(panel->m_NameInput->text(), "Old");
        EXPECT_FALSE(panel->m_CrystalCostText->text().empty());
        Type(panel, "NewName");
        panel->ConfirmChangeName();
        EXPECT_EQ(*inv->playerName, c.renamed ? "NewName" : "Old");
        EXPECT_EQ(inv->goldcoin, c.goldAfter);
        EXPECT_EQ(Open(panel), !c.renamed);
        engine::Object::Destroy(panel->gameObject());
        engine::Object::Destroy(inv->gameObject());
        Step(2);
    }
}

TEST_F(ChangeNameTest, WithoutAServerAccountTheNameIsStoredAndAnAccountRegisteredWhenOnline) {
    struct Case {
        const char* what;
        engine::NetworkReachability network;
        FriendNetCode answer;
        int registrations;
        bool open;
        bool warned;
        int pending;  // m_PendingAction calls
    };
    // Offline nothing is registered and the screen stays open without a warning. Success closes it
    // and calls the pending action once. A refusal leaves it open with the warning, although the
    // name is already stored. Both kinds of connection count as online.
    const Case cases[] = {
        {"offline", engine::NetworkReachability::NotReachable, FriendNetCode::NET_SUCCESS, 0, true, false, 0},
        {"online, registered", engine::NetworkReachability::ReachableViaCarrierDataNetwork,
         FriendNetCode::NET_SUCCESS, 1, false, false, 1},
        {"online, refused", engine::NetworkReachability::ReachableViaLocalAreaNetwork, FriendNetCode::NET_FAILED, 1,
         true, true, 0},
    };
    auto* friends = engine::GameObject::Create("FriendManager")->AddComponent<ScriptedFriendManager>();
    // The screen has to reach the scripted manager, so this makes sure it is the instance in use
    // before any case relies on it.
    ASSERT_EQ(FriendManager::Instance(), friends);
    // No coins at all: the rename goes through in every case, which shows that it is free without
    // an account.
    Inventory* inv = MakeProfile([](Inventory& i) { i.goldcoin = 0; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::SetInternetReachability(c.network);
        friends->answer = c.answer;
        friends->registrations = 0;
        UIPlayerChangeNamePanel* panel = Panel();
        EXPECT_TRUE(panel->m_CrystalCostText->text().empty());
        int pending = 0;
        // Added after the screen has been opened and before confirming. Each case has a new
        // screen, so a handler from an earlier case cannot be counted here.
        panel->m_PendingAction.Add(engine::Delegate<void(FriendNetCode)>([&](FriendNetCode code) {
            EXPECT_EQ(code, FriendNetCode::NET_SUCCESS);
            ++pending;
        }));
        Type(panel, "IronWolf");
        panel->ConfirmChangeName();
        EXPECT_EQ(*inv->playerName, "IronWolf") << "stored at once, whatever the registration does";
        EXPECT_EQ(inv->goldcoin, 0);
        EXPECT_EQ(friends->registrations, c.registrations);
        EXPECT_EQ(Open(panel), c.open);
        EXPECT_EQ(Warned(panel), c.warned);
        EXPECT_EQ(pending, c.pending);
        EXPECT_EQ(panel->m_NameInput->text(), "IronWolf");
        engine::Object::Destroy(panel->gameObject());
        // The one profile serves all cases. Its name is emptied so that the next case has to store
        // "IronWolf" anew.
        inv->playerName = std::string();
        Step();
    }
}

TEST_F(ChangeNameTest, RefusedNamesRestartTheWarningAndStoreNothing) {
    Inventory* inv = MakeProfile([](Inventory& i) { i.playerName = std::string("Old"); });
    UIPlayerChangeNamePanel* panel = Panel();
    // One name for each reason to refuse: empty, whitespace only, a space inside, a banned word in
    // another case, and eleven letters where ten fit.
    for (const std::string& name : {std::string(""), std::string("   "), std::string("ab cd"), std::string("MyAdmin"),
                                    std::string("abcdefghijk")}) {
        SCOPED_TRACE(name);
        // Hidden before every attempt, so the check proves that this confirmation showed the
        // warning and not the one before.
        panel->m_InvalidNameWarning->SetActive(false);
        Type(panel, name);
        panel->ConfirmChangeName();
        EXPECT_TRUE(Warned(panel));
        EXPECT_EQ(*inv->playerName, "Old");
    }
    // Ending the input cleans the field itself: the space goes and "abcd" is left for the player
    // to see. Confirming did not do that for them; it only refused.
    panel->OnNameEnterFinish("ab cd");
    EXPECT_EQ(panel->m_NameInput->text(), "abcd");
}

TEST_F(ChangeNameTest, PendingActionIsClearedWhenTheScreenCloses) {
    MakeProfile();
    UIPlayerChangeNamePanel* panel = Panel();
    int calls = 0;
    panel->m_PendingAction.Add(engine::Delegate<void(FriendNetCode)>([&](FriendNetCode) { ++calls; }));
    // Closing and reopening the same screen must drop the handler. Otherwise an action meant for
    // one visit would run when a later rename succeeds.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    panel->m_PendingAction.Invoke(FriendNetCode::NET_SUCCESS);
    EXPECT_EQ(calls, 0);
}

TEST_F(ChangeNameTest, RandomNameJoinsTwoPartsAndAnEmptyTableChangesNothing) {
    MakeProfile([](Inventory& i) { i.playerName = std::string("Old"); });
    UIPlayerChangeNamePanel* panel = Panel();
    const auto firsts = OfflineResourceLoader::GetPreRandomNameDataList();
    const auto seconds = OfflineResourceLoader::GetPostRandomNameDataList();
    ASSERT_TRUE(firsts && seconds);
    // A fixed seed makes the draw repeatable. The check below accepts any pair from the two
    // tables, so it does not depend on which names the seed picks.
    engine::Random::InitState(5);
    panel->RandomName();
    bool joined = false;
    for (const auto& a : *firsts)
        for (const auto& b : *seconds)
            joined = joined || panel->m_NameInput->text() == a->nameStr.value_or("") + b->nameStr.value_or("");
    EXPECT_TRUE(joined) << panel->m_NameInput->text();

}

// A content root whose random-name tables hold only their header.
TEST(ChangeNameTables, RandomNameWithAnEmptyTableChangesNothingAndLogsOneError) {
    namespace fs = std::filesystem;
    // The settings come from the shipped content. Only the tables are read from the temporary root
    // made below.
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    // Each round empties one table and gives the other the single name "Iron", so one missing half
    // has to be enough to leave the field alone.
    for (const char* empty : {"prenames", "postnames"}) {
        SCOPED_TRACE(empty);
        engine::Application app;
        // The process id in the name keeps runs at the same time apart, and removing the folder
        // first clears what a broken run with the same id may have left.
        const fs::path root = fs::temp_directory_path() / ("bd_names_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "resources" / "offline");
        for (const char* table : {"prenames", "postnames"}) {
            std::string plain = std::string("nameStr\n") + (std::string(table) == empty ? "" : "Iron\n");
            // Changes the text in place into the form the table loader reads, with the loader's
            // own key. A plain text file would not stand for an empty table.
            OfflineTable::Scramble(plain, OfflineResourceLoader::XorBit());
            // Binary mode keeps the changed bytes as they are. The stream is a temporary, so the
            // file is written and closed by the end of this statement, before the loader is made.
            std::ofstream(root / "resources" / "offline" / (std::string(table) + ".bytes"), std::ios::binary) << plain;
        }
        engine::Folders::SetContentRoot(root);
        {
            // The inner block ends the loader and the log capture before the content root is reset
            // and the folder removed.
            engine::ContentLoader loader(root.string());
            loader.Install();
            engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("ChangeNamePanel");
            auto* panel = go->AddComponent<UIPlayerChangeNamePanel>();
            panel->m_NameInput =
                engine::GameObject::Create<engine::RectTransform>("Input", go->transform())->AddComponent<engine::InputField>();
            panel->m_NameInput->SetText("Typed");
            // Capturing starts after the set-up, so the one error expected belongs to RandomName.
            engine::LogCapture log;
            panel->RandomName();
            EXPECT_EQ(panel->m_NameInput->text(), "Typed");
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        }
        // The content root is shared by the whole process. Left in place, it would point later
        // tests to a folder that no longer exists.
        engine::Folders::Reset();
        fs::remove_all(root);
    }
}

}  // namespace
