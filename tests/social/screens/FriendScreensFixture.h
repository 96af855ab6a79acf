/*
 * Lets a test drive the friend screens through real UI objects while the manager's answers come
 * from fields the test sets beforehand. SetUp creates the scripted manager, and OpenHub loads the
 * menu and fills the panel pointers, so Below and those pointers work only after OpenHub. A test
 * then puts data in with Reload, triggers an action on a panel, and reads the outcome from the
 * manager's call counts and recorded codes and from the rows on screen. Removal is the one action
 * answered later: its list, handler and event wait until AnswerRemoval runs.
 */
#pragma once
// The friends hub in the real main menu scene, opened on a chosen tab, over
// a friend manager whose actions answer scripted codes at once and change
// its lists as the real manager does on success (the handler first, then
// the change events). Character definitions are made in code after the
// menu loaded; friends and requests are built from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/UIFriendAddPanel.h"
#include "social/screens/friends/UIFriendCodeGroup.h"
#include "social/screens/friends/UIFriendDetailPanel.h"
#include "social/screens/friends/UIFriendListPanel.h"
#include "social/screens/friends/UIFriendMsgListPanel.h"
#include "social/screens/friends/UIFriendPanel.h"
#include "tests/menus/main/MainMenuFixture.h"
#include "tests/menus/party/PartyFixture.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"

namespace friend_screens_test {

using C = FriendNetCode;

// On success the list changes first, then the handler runs, then the change event fires, so a
// handler already sees the new list while event listeners have not been told yet. With another
// code the handler still gets that code, but the lists stay as they were and no event fires.
class ScriptedFriends : public FriendManager {
public:
    std::map<std::string, int> calls;  // operation -> calls
    // Set one of these before triggering the action to take its failure path. The remove code is
    // read when the removal is answered, not when it is requested, so it can still be changed in
    // between.
    C accept = C::NET_SUCCESS, reject = C::NET_SUCCESS, rejectAll = C::NET_SUCCESS, send = C::NET_SUCCESS,
      remove = C::NET_SUCCESS;
    // Null by default, so a search finds nobody until a test sets it; SearchHandler receives no
    // result code, which makes null the only sign of a miss.
    std::shared_ptr<FriendRequestAttrib> found;  // what a search finds
    std::string searched, sentTo;                // the codes the screens passed

    void AccepctFriendRequest(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) override {
        ++calls["accept"];
        if (accept == C::NET_SUCCESS) {
            // The target is a shared pointer passed by value, so it outlives its removal from the
            // list and its name and code can still be copied below. The new friend gets those two
            // fields only; its party stays at the default.
            Erase(m_FriendRequestList, target);
            auto added = std::make_shared<FriendAttrib>();
            added->m_PlayerName = target->m_PlayerName;
            added->m_PlayerFriendCode = target->m_PlayerFriendCode;
            m_FriendList.push_back(added);
        }
        if (handler) handler(accept);
        if (accept == C::NET_SUCCESS) {
            // Acceptance touches both lists, so both events fire, and only after both lists are
            // final.
            onFriendListChanged.Invoke();
            onFriendRequestListChanged.Invoke();
        }
    }
    void RejectFriendRequest(std::shared_ptr<FriendRequestAttrib> target, ResultHandler handler) override {
        ++calls["reject"];
        if (reject == C::NET_SUCCESS) Erase(m_FriendRequestList, target);
        if (handler) handler(reject);
        if (reject == C::NET_SUCCESS) onFriendRequestListChanged.Invoke();
    }
    void RejectAllFriendRequest(ResultHandler handler) override {
        ++calls["rejectAll"];
        if (rejectAll == C::NET_SUCCESS) m_FriendRequestList.clear();
        if (handler) handler(rejectAll);
        if (rejectAll == C::NET_SUCCESS) onFriendRequestListChanged.Invoke();
    }
    void SearchFriendByFriendCode(std::string code, SearchHandler handler) override {
        ++calls["search"];
        searched = code;
        if (handler) handler(found);
    }
    // Sending changes no list and raises no event, whatever the code; tests check it through
    // sentTo, the call count and what the handler does.
    void SendFriendRequestByFriendCode(std::string code, ResultHandler handler) override {
        ++calls["send"];
        sentTo = code;
        if (handler) handler(send);
    }
    // Answered by AnswerRemoval, as the server answers after the confirmation closed.
    void RemoveFriend(std::shared_ptr<FriendAttrib> target, ResultHandler handler) override {
        // The call is counted at the request, not at the answer. The stored closure keeps the
        // target and handler alive until then. There is one slot: a second request before
        // AnswerRemoval replaces the first, whose handler then never runs.
        ++calls["remove"];
        m_PendingRemoval = [this, target, handler] {
            if (remove == C::NET_SUCCESS) Erase(m_FriendList, target);
            if (handler) handler(remove);
            if (remove == C::NET_SUCCESS) onFriendListChanged.Invoke();
        };
    }
    void AnswerRemoval() {
        // The slot is emptied before the answer runs, so a handler may request another removal
        // without losing it, and a second AnswerRemoval with nothing pending does nothing.
        if (auto answer = std::exchange(m_PendingRemoval, nullptr)) answer();
    }

private:
    std::function<void()> m_PendingRemoval;  // the removal's answer, until sent

    template <class T>
    static void Erase(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
        // Matches by pointer, not by friend code: a different object with the same name and code
        // stays in the list, and an item that is not there leaves the list unchanged.
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

class FriendScreensFixture : public menus_test::MainMenuFixture {
public:
    static constexpr const char* kHub = "/2DCanvas/MiddlePanel/FriendPanel";

    void SetUp() override {
        menus_test::PartyFixture::LinkUnitTypes();  // the scene's unit templates name them
        MainMenuFixture::SetUp();
        // The component belongs to its game object and m_Friends only borrows it. It exists before
        // OpenHub loads the menu, so codes and lists can be set before the hub is first shown.
        m_Friends = engine::GameObject::Create("FriendManager")->AddComponent<ScriptedFriends>();
    }

    // The menu loaded and the hub shown in dig-gold mode on the tab
    // (`switchTab` runs the tab's switch).
    void OpenHub(void (UIFriendPanel::*switchTab)() = &UIFriendPanel::SwitchtoFdListPanel) {
        // A failed ASSERT leaves only this method, not the test that called it, so a test that
        // goes on regardless may find the panel pointers still null.
        LoadMenuReady();
        UIFadePanel* screen = Screen("FriendPanel");
        ASSERT_NE(screen, nullptr);
        m_Hub = screen->gameObject()->GetComponent<UIFriendPanel>();
        ASSERT_NE(m_Hub, nullptr);
        m_List = Below<UIFriendListPanel>("FdListPage");
        m_Requests = Below<UIFriendMsgListPanel>("MsgListPage");
        m_Detail = Below<UIFriendDetailPanel>("FdListPage/FriendDetailPanel");
        m_Add = Below<UIFriendAddPanel>("FdListPage/FriendAddPanel");
        m_Code = Below<UIFriendCodeGroup>("CodeGroup");
        ASSERT_TRUE(m_List && m_Requests && m_Detail && m_Add && m_Code);
        // Mode and tab are chosen before ShowPanel, so the hub comes up already on them instead of
        // switching while it is being shown.
        m_Hub->SwitchToDigGoldPanel();
        (m_Hub->*switchTab)();
        m_Middle->ShowPanel(Screen("FriendPanel"));
        // FramesUntil gives a negative number when the condition was not met, hence the check
        // against 0.
        ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
        ASSERT_EQ(NameOf(m_Middle->ShowingPanel()), "FriendPanel");
    }

    // A component below the hub (inactive objects too).
    template <class T>
    T* Below(const std::string& path) const {
        // The path is relative to the hub. A missing object and an object without the component
        // both give null, which OpenHub turns into a failed assertion.
        engine::Transform* t = m_Hub->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    // A definition placed in the profile's character table.
    CharInfo* Def(int32_t id, const std::string& name) {
        auto* info = engine::GameObject::Create(name)->AddComponent<CharInfo>();
        info->charInfoId = id;
        info->initLevel = 1;
        info->initRare = 1;
        info->maxRare = 5;
        // Gives each id its own hit points: id 1003 gets 300, id 1004 gets 400. Ids must be above
        // 1000 for a positive value.
        info->initUnitAttrib.hpMax = 100 * (id - 1000);
        auto& array = m_Inv->charInfoRes->charInfoArray;
        // The table is indexed by distance from firstInfoId; were that 1001, id 1004 would go to
        // index 3 and the array would grow to 4 entries. An id below firstInfoId would wrap to a
        // huge index. Defining an id twice replaces the earlier entry.
        const size_t index = size_t(id - m_Inv->charInfoRes->firstInfoId);
        if (array.size() <= index) array.resize(index + 1);
        array[index] = info;
        return info;
    }
    // Only builds the character and returns it; nothing is added to the profile here, so the
    // caller decides which party it joins.
    static std::shared_ptr<CharAttrib> Own(CharInfo* info, int32_t level, int32_t rare) {
        auto attrib = CharAttrib::createCharAttrib(info);
        attrib->level = level;
        attrib->charRare = rare;
        return attrib;
    }
    static std::shared_ptr<FriendAttrib> Friend(const std::string& name, const std::string& code,
                                                std::vector<std::shared_ptr<CharAttrib>> party = {}) {
        auto f = std::make_shared<FriendAttrib>();
        f->m_PlayerName = name;
        f->m_PlayerFriendCode = code;
        f->m_PartyList = std::move(party);
        // Called last so that it works on the party just moved in; changing m_PartyList afterwards
        // needs another call.
        f->RecalBattlePoint();
        return f;
    }
    static std::shared_ptr<FriendRequestAttrib> Request(const std::string& name, const std::string& code, int32_t face) {
        auto r = std::make_shared<FriendRequestAttrib>();
        r->m_PlayerName = name;
        r->m_PlayerFriendCode = code;
        r->m_FaceCharInfoId = face;
        return r;
    }
    // The manager's lists replaced, then its reload event (as a full load ends).
    void Reload(std::vector<std::shared_ptr<FriendAttrib>> friends,
                std::vector<std::shared_ptr<FriendRequestAttrib>> requests = {}) {
        // Both lists are in place before the single event, so a listener never sees new friends
        // beside old requests. Leaving out the second argument empties the request list.
        m_Friends->m_FriendList = std::move(friends);
        m_Friends->m_FriendRequestList = std::move(requests);
        m_Friends->onFriendManagerReload.Invoke();
    }

    // Reads the text the rows display, in vector order and without skipping inactive rows, so a
    // test that cares about visibility must check Shown as well.
    static std::vector<std::string> RowNames(const std::vector<UIFriendSelectBox*>& rows) {
        std::vector<std::string> names;
        for (const UIFriendSelectBox* row : rows) names.push_back(row->m_NameText->text());
        return names;
    }
    static std::vector<std::string> RowNames(const std::vector<UIFriendRequestSelectBox*>& rows) {
        std::vector<std::string> names;
        for (const UIFriendRequestSelectBox* row : rows) names.push_back(row->m_NameText->text());
        return names;
    }
    // Looks at the object's own flag, not its parents': a child switched on below a hidden panel
    // still counts as shown. Null counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& c) {
        return c && c->gameObject()->activeSelf();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

    ScriptedFriends* m_Friends = nullptr;
    UIFriendPanel* m_Hub = nullptr;
    UIFriendListPanel* m_List = nullptr;
    UIFriendMsgListPanel* m_Requests = nullptr;
    UIFriendDetailPanel* m_Detail = nullptr;
    UIFriendAddPanel* m_Add = nullptr;
    UIFriendCodeGroup* m_Code = nullptr;
};

}  // namespace friend_screens_test
