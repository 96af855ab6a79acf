// The add-friend window against the stand-in friend world through the real
// friend manager: an empty code and the player's own code never reach the
// server, a typed code finds its player and the request lands in the world.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "social/screens/friends/UIFriendAddPanel.h"
#include "tests/social/FriendServerFixture.h"

namespace friends_test {
namespace {

class FriendAddRoadTest : public FriendServerFixture {
protected:
    // The window built in code: its two steps, the code input and the name.
    UIFriendAddPanel* Window() {
        auto ui = [](const std::string& name, engine::GameObject* parent) {
            return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
        };
        engine::GameObject* root = ui("FriendAddPanel", nullptr);
        root->SetActive(false);
        auto* panel = root->AddComponent<UIFriendAddPanel>();
        panel->m_SearchPanel = ui("SearchPanel", root);
        panel->m_FriendCodeInput = ui("CodeInput", panel->m_SearchPanel.Get())->AddComponent<engine::InputField>();
        panel->m_ResultPanel = ui("ResultPanel", root);
        panel->m_FriendName = ui("Name", panel->m_ResultPanel.Get())->AddComponent<engine::UIText>();
        root->SetActive(true);
        return panel;
    }
    size_t Requests(const std::string& type) const {
        const auto log = server->Log();
        return size_t(std::count_if(log.begin(), log.end(), [&](const backendpeer::BackendRequest& r) { return r.type == type; }));
    }
};

TEST_F(FriendAddRoadTest, OwnAndEmptyCodesNeverReachTheServerAndAFoundPlayerGetsTheRequest) {
    Profile();
    const std::string mine = Registered();
    UIFriendAddPanel* window = Window();
    for (const std::string& typed : {std::string(), mine}) {
        SCOPED_TRACE(typed);
        window->m_FriendCodeInput->SetText(typed);
        window->SeachFriend();
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(Requests("searchFriend"), 0u);
        EXPECT_EQ(window->m_PendingAttrib, nullptr);
    }
    window->m_FriendCodeInput->SetText("100010");
    window->SeachFriend();
    ASSERT_TRUE(Until([&] { return window->m_PendingAttrib != nullptr; }));
    EXPECT_EQ(Requests("searchFriend"), 1u);
    EXPECT_EQ(window->m_FriendName->text(), "Quill");
    EXPECT_FALSE(window->m_SearchPanel->activeSelf());
    window->SendFriendRequest();
    ASSERT_TRUE(Until([&] { return !window->gameObject()->activeSelf(); }));  // sent: reset and closed
    EXPECT_EQ(Requests("requestAddFriend"), 1u);
    // The request landed in the world: Quill's requests hold the player.
    const auto answer = world->Answer("friendaction.php", {{"type", "loadRequestList"}, {"accountId", "5010"}, {"password", "pw-quill-5010"}}, 0);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find("Pilot7"), std::string::npos);
}

}  // namespace
}  // namespace friends_test
