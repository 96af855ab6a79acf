#pragma once
// The friend road against the stand-in: a fresh engine with a started
// profile (its save and credentials in a temporary folder), the stand-in
// backend under the build's salts with its friend pages answered by a
// FriendWorld seeded from the content's world file and kept in the data
// folder, and frame starts waiting for transfers in flight.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "social/friends/FriendManager.h"
#include "tests/profile/services/ServerRoadFixture.h"

namespace friends_test {

class FriendServerFixture : public server_road_test::ServerRoadFixture {
protected:
    void SetUp() override {
        ServerRoadFixture::SetUp();
        const std::string build = BD_CONTENT_DIR "/config/build.json";
        server->SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(build));
        world = &server->UseFriendWorld(std::make_unique<backendpeer::FriendWorld>(
            BD_CONTENT_DIR "/backend/friend/world.json", m_Data / "backend-peer" / "friends.json"));
    }

    // A started profile owning 1001 (leader) and 1003, helper-less, with the
    // definitions the seed's parties name and the substitute 1032.
    Inventory* Profile() {
        Inventory* inv = MakeProfile([this](Inventory& p) {
            p.initLoadGame = true;
            for (int32_t id : {1001, 1002, 1003, 1004, 1032}) {
                CharInfo* info = Char(id);
                info->initUnitAttrib.hpMax = 100 * (id - 1000);
                info->incUnitAttrib.hpMax = 10;
            }
            auto a = CharAttrib::createCharAttrib(m_Inv->charInfoRes->getCharInfo(1001));
            a->charUniqueId = "10000";
            a->level = 12;
            auto b = CharAttrib::createCharAttrib(m_Inv->charInfoRes->getCharInfo(1003));
            b->charUniqueId = "10001";
            p.charAttribArray = {a, b};
            auto party = std::make_shared<PartyGroup>();
            party->m_LeaderCharUniqueId = "10000";
            party->m_MemberOneCharUniqueId = "10001";
            p.partyGroupArray = {party};
            p.playerName = "Pilot7";
        });
        for (int i = 0; i < 3; ++i) Frame();
        return inv;
    }

    // Steps frames until `done` holds (at most 5 s of wall time).
    static bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) Frame();
        return done();
    }

    // Starts an operation with a handler and waits for its code.
    template <class Start>
    static FriendNetCode Code(Start start) {
        std::optional<FriendNetCode> code;
        start([&](FriendNetCode c) { code = c; });
        EXPECT_TRUE(Until([&] { return code.has_value(); }));
        return code.value_or(FriendNetCode::NET_FAILED);
    }

    // Registers the profile with the world; its friend code.
    std::string Registered() {
        FriendManager* friends = FriendManager::Instance();
        std::optional<FriendNetCode> code;
        friends->RegisterAccount([&](FriendNetCode c) { code = c; });
        EXPECT_TRUE(Until([&] { return code.has_value(); }));
        EXPECT_EQ(code, FriendNetCode::NET_SUCCESS);
        return m_Inv->playerFriendCode.value_or("");
    }

    backendpeer::FriendWorld* world = nullptr;
};

}  // namespace friends_test
