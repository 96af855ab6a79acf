#pragma once
// FriendActionType — the "type" of a friend-server request: its text is
// the value the query carries.

#include <string_view>

enum class FriendActionType {
    uploadPlayerInfo,
    loadFriendList,
    loadRequestList,
    loadFriendDigGoldList,
    answerRequest,
    delRequestList,
    removeFriend,
    searchFriend,
    requestAddFriend,
    startFriendDigGold,
    finishFriendDigGold,
    getLadderDetail,
    getLadderEnemy,
    getFriendChallengeDetail,
};

// The request type's query value (its name).
std::string_view ToString(FriendActionType type);
