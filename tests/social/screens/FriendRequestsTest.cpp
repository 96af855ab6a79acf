// The hub's requests page and its rows, and the add-friend window, over
// the scripted friend manager: the row limit and the full count, the
// accept and reject tables, reject-all, the search guards and the send
// table, with the manager's events and the hub's red hint.

#include <gtest/gtest.h>

#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/Texture2D.h"
#include "tests/social/screens/FriendScreensFixture.h"

namespace friend_screens_test {
namespace {

// Runs the requests page and the add-friend window against a scripted friend manager whose answer
// codes the tests choose beforehand. A test loads requests or opens the window, presses a handler,
// then checks the popup, the rows, the count text and the calls the manager recorded. Rows and
// count can part ways: the page draws a limited number of rows and can drop one itself, while the
// count follows the manager's list. The add window moves from a search step to a result step, and
// a pending player links the two.
class FriendRequestsTest : public FriendScreensFixture {
protected:
    void OpenRequests() { OpenHub(&UIFriendPanel::SwitchToMsgListPanel); }
    std::vector<std::shared_ptr<FriendRequestAttrib>> Requests(int n) {
        std::vector<std::shared_ptr<FriendRequestAttrib>> list;
        // Names and codes are numbered alike, P0 with 300000 and P49 with 300049, so a row's name
        // tells its place in the list.
        for (int i = 0; i < n; ++i) list.push_back(Request("P" + std::to_string(i), std::to_string(300000 + i), 1001));
        return list;
    }
};

TEST_F(FriendRequestsTest, SixtyRequestsShowFiftyRowsAndTheFullCount) {
    OpenRequests();
    // Defined before the reload so that character 1001, which all the requests name, can be found
    // when the rows are built.
    Def(1001, "Striker");
    struct Case {
        int requests;
        size_t rows;
        const char* count;
        bool empty;
    };
    // The limit of 50 cuts the rows but not the number in front of the slash: 60 requests give 50
    // rows and the text "60/50".
    for (const Case& c : {Case{0, 0, "0/50", true}, Case{3, 3, "3/50", false}, Case{60, 50, "60/50", false}}) {
        SCOPED_TRACE(c.requests);
        Reload({}, Requests(c.requests));
        EXPECT_EQ(m_Requests->Rows().size(), c.rows);
        EXPECT_EQ(m_Requests->m_RequestCount->text(), c.count);
        EXPECT_EQ(Shown(m_Requests->m_EmptyListHints), c.empty);
    }
    // Newest first as the manager holds them: the first fifty, in order.
    EXPECT_EQ(RowNames(m_Requests->Rows()).front(), "P0");
    // P49 is the fiftieth request; P50 to P59 are the ones left without a row.
    EXPECT_EQ(RowNames(m_Requests->Rows()).back(), "P49");
}

TEST_F(FriendRequestsTest, AcceptAndRejectFollowTheirTables) {
    OpenRequests();
    Def(1001, "Striker");
    struct Case {
        const char* what;
        bool accept;
        C code;
        bool rowGone;
        int popup;  // -1: none
        const char* count;
    };
    // An accept removes the row on success and also when the two are already friends, with the
    // same text for both. The full-list answers keep the row and name whose list is full. A reject
    // shows no popup whether it works or fails.
    const Case cases[] = {
        {"accepted", true, C::NET_SUCCESS, true, UIFriendRequestSelectBox::kAcceptedText, "1/50"},
        {"already a friend", true, C::NET_ALREADY_FRIEND, true, UIFriendRequestSelectBox::kAcceptedText, "2/50"},
        {"own list full (LIMIT_FRIEND_COUNT)", true, C::NET_MAX_FRIEND, false, UIFriendRequestSelectBox::kOwnListFullText,
         "2/50"},
        {"sender's list full (LIMIT_TARGET_FRIEND_COUNT)", true, C::NET_TARGET_MAX_FRIEND, false,
         UIFriendRequestSelectBox::kTargetFullText, "2/50"},
        {"another failure", true, C::NET_FAILED, false, -1, "2/50"},
        {"rejected", false, C::NET_SUCCESS, true, -1, "1/50"},
        {"a failed reject", false, C::NET_NO_REQUEST, false, -1, "2/50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both requests are loaded afresh for each case. Vex is acted on, and Orbit is there to
        // show that the other row is left alone.
        Reload({}, {Request("Vex", "100008", 1001), Request("Orbit", "100009", 1001)});
        (c.accept ? m_Friends->accept : m_Friends->reject) = c.code;
        UIFriendRequestSelectBox* vex = m_Requests->Rows().front();
        if (c.accept)
            vex->RequestAccept();
        else
            vex->RequestReject();
        EXPECT_EQ(TakePopup(), PopupText(c.popup));
        const std::vector<std::string> left = c.rowGone ? std::vector<std::string>{"Orbit"}
                                                        : std::vector<std::string>{"Vex", "Orbit"};
        EXPECT_EQ(RowNames(m_Requests->Rows()), left);
        // Only the manager's list sets the count: an already-friend answer moves nothing there.
        EXPECT_EQ(m_Requests->m_RequestCount->text(), c.count);
        // Orbit is still in the manager's list in all these cases, so the hint has to stay on.
        EXPECT_TRUE(Shown(m_Hub->m_MsgHints));
    }
    // The accepted friend is on the list page once it shows.
    m_Friends->accept = C::NET_SUCCESS;
    Reload({}, {Request("Vex", "100008", 1001)});
    m_Requests->Rows().front()->RequestAccept();
    TakePopup();
    EXPECT_EQ(m_Requests->m_RequestCount->text(), "0/50");
    EXPECT_TRUE(Shown(m_Requests->m_EmptyListHints));
    EXPECT_FALSE(Shown(m_Hub->m_MsgHints));
    m_Hub->SwitchtoFdListPanel();
    EXPECT_EQ(RowNames(m_List->Rows()), std::vector<std::string>{"Vex"});
}

TEST_F(FriendRequestsTest, RejectAllDoesNothingWhenEmptyAndChangesNothingWhenItFails) {
    OpenRequests();
    Reload({}, {});
    m_Requests->OnCleanAllPressed();
    // An empty list stops the press before the manager is called, so no request goes out with
    // nothing to reject.
    EXPECT_EQ(m_Friends->calls["rejectAll"], 0);

    Reload({}, Requests(3));
    m_Friends->rejectAll = C::NET_FAILED;
    m_Requests->OnCleanAllPressed();
    // The call was made this time, so the unchanged rows and count below come from the failure
    // answer and not from the empty-list guard.
    EXPECT_EQ(m_Friends->calls["rejectAll"], 1);
    EXPECT_EQ(m_Requests->Rows().size(), 3u);
    EXPECT_EQ(m_Requests->m_RequestCount->text(), "3/50");

    m_Friends->rejectAll = C::NET_SUCCESS;
    m_Requests->OnCleanAllPressed();
    EXPECT_TRUE(m_Requests->Rows().empty());
    EXPECT_EQ(m_Requests->m_RequestCount->text(), "0/50");
    EXPECT_FALSE(Shown(m_Hub->m_MsgHints));
}

TEST_F(FriendRequestsTest, ARequestRowShowsItsFaceOrABlankOneAndTheNameUnchecked) {
    OpenRequests();
    CharInfo* striker = Def(1001, "Striker");
    engine::Texture2D* head = engine::Resources::Load<engine::Texture2D>("Icons/Chars/Striker");
    ASSERT_NE(head, nullptr);
    // The icon is put on the definition before the reload, because the row picks its face while it
    // is being built.
    striker->headIconRef = std::make_shared<ResourcesLoadedInlineTexture2D>();
    striker->headIconRef->resRef = head;
    // This test defines just 1001. The ids 4242 and -5 must still give a row, with a face other
    // than the Striker's, instead of being skipped or stopping the build.
    Reload({}, {Request("Ad Min", "100001", 1001), Request("Far", "100011", 4242), Request("Neg", "100012", -5)});
    const auto rows = m_Requests->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->m_NameText->text(), "Ad Min");  // no ban test on requests
    EXPECT_EQ(rows[0]->m_FaceIcon->m_FaceIcon->texture(), head);
    for (size_t i : {1u, 2u}) EXPECT_NE(rows[i]->m_FaceIcon->m_FaceIcon->texture(), head);
}

TEST_F(FriendRequestsTest, TheSearchRefusesEmptyAndOwnCodesAndSendsTheCodeAsTyped) {
    // A player is ready to be found from the start, so the refusals below come from the window's
    // own guards and not from a search that found nobody.
    m_Friends->found = Request("Quill", "100010", 1003);
    OpenHub();
    Def(1003, "Ranger");
    m_Inv->playerUniqueId = std::string("9001");
    m_Inv->playerFriendCode = std::string("200001");
    m_List->OnAddFriendPressed();
    ASSERT_TRUE(Shown(m_Add));
    ASSERT_TRUE(Shown(m_Add->m_SearchPanel));
    EXPECT_FALSE(Shown(m_Add->m_ResultPanel));
    // A send press before anything was found does nothing.
    m_Add->SendFriendRequest();
    EXPECT_EQ(m_Friends->calls["send"], 0);
    // Both refusals show the same text as a search without a result, so the call count of 0 is
    // what tells them apart.
    for (const char* typed : {"", "200001"}) {
        SCOPED_TRACE(typed);
        m_Add->m_FriendCodeInput->SetText(typed);
        m_Add->SeachFriend();
        EXPECT_EQ(TakePopup(), PopupText(UIFriendAddPanel::kNotFoundText));
        EXPECT_EQ(m_Friends->calls["search"], 0);
    }
    // Nobody found: the search step stays.
    m_Friends->found.reset();
    m_Add->m_FriendCodeInput->SetText("404");
    m_Add->SeachFriend();
    EXPECT_EQ(TakePopup(), PopupText(UIFriendAddPanel::kNotFoundText));
    EXPECT_TRUE(Shown(m_Add->m_SearchPanel));
    // Found: the code went as typed (spaces kept), the result step shows the player.
    m_Friends->found = Request("Quill", "100010", 1003);
    m_Add->m_FriendCodeInput->SetText(" 100010 ");
    m_Add->SeachFriend();
    EXPECT_EQ(m_Friends->searched, " 100010 ");
    // A successful search shows no popup; the change to the result step is the answer.
    EXPECT_EQ(TakePopup(), "");
    EXPECT_FALSE(Shown(m_Add->m_SearchPanel));
    EXPECT_TRUE(Shown(m_Add->m_ResultPanel));
    EXPECT_EQ(m_Add->m_FriendName->text(), "Quill");
}

TEST_F(FriendRequestsTest, SendingFollowsItsTable) {
    OpenHub();
    struct Case {
        const char* what;
        C code;
        int popup;
        bool closed;
    };
    // Only success closes the window. Being friends already has its own text, while the request
    // limit and a general failure share one.
    const Case cases[] = {
        {"sent", C::NET_SUCCESS, UIFriendAddPanel::kSentText, true},
        {"already a friend", C::NET_ALREADY_FRIEND, UIFriendAddPanel::kAlreadyFriendText, false},
        {"the sender's limit", C::NET_TARGET_MAX_REQUEST, UIFriendAddPanel::kSendFailedText, false},
        {"failed", C::NET_FAILED, UIFriendAddPanel::kSendFailedText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed case leaves the window open at the result step. Closing it first makes the
        // press below a real opening, which resets it.
        m_Add->gameObject()->SetActive(false);
        m_List->OnAddFriendPressed();
        // Puts the player in directly, as a finished search would, so that this table depends on
        // the send alone.
        m_Add->DisplayResult(Request("Quill", "100010", 1003));
        m_Friends->send = c.code;
        m_Add->SendFriendRequest();
        EXPECT_EQ(m_Friends->sentTo, "100010");
        EXPECT_EQ(TakePopup(), PopupText(c.popup));
        EXPECT_EQ(Shown(m_Add), !c.closed);
        EXPECT_EQ(Shown(m_Add->m_ResultPanel), !c.closed);
        // Closing drops the pending player, while a failure keeps it, so the same request can be
        // sent again without a new search.
        EXPECT_EQ(m_Add->m_PendingAttrib == nullptr, c.closed);
    }
    // Each opening starts at the search step with an empty code.
    m_Add->m_FriendCodeInput->SetText("123");
    m_Add->gameObject()->SetActive(false);
    m_List->OnAddFriendPressed();
    EXPECT_EQ(m_Add->m_FriendCodeInput->text(), "");
    EXPECT_TRUE(Shown(m_Add->m_SearchPanel));
    EXPECT_FALSE(Shown(m_Add->m_ResultPanel));
}

}  // namespace
}  // namespace friend_screens_test
