/*
 * Gives a request type the text that FriendManager puts under the query's "type" key. The views
 * point at string literals, so they stay valid for the whole run.
 */
#include "social/friends/FriendActionType.h"

std::string_view ToString(FriendActionType type) {
    using T = FriendActionType;
    switch (type) {
        case T::uploadPlayerInfo: return "uploadPlayerInfo";
        case T::loadFriendList: return "loadFriendList";
        case T::loadRequestList: return "loadRequestList";
        case T::loadFriendDigGoldList: return "loadFriendDigGoldList";
        case T::answerRequest: return "answerRequest";
        case T::delRequestList: return "delRequestList";
        case T::removeFriend: return "removeFriend";
        case T::searchFriend: return "searchFriend";
        case T::requestAddFriend: return "requestAddFriend";
        case T::startFriendDigGold: return "startFriendDigGold";
        case T::finishFriendDigGold: return "finishFriendDigGold";
        case T::getLadderDetail: return "getLadderDetail";
        case T::getLadderEnemy: return "getLadderEnemy";
        case T::getFriendChallengeDetail: return "getFriendChallengeDetail";
    }
    // Reached just by a value outside the enumerators, as the switch covers all of them; a new
    // enumerator needs its own case above.
    return "";
}
