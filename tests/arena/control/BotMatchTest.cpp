// The bots the peer hands to this client (45), driven by BattleAIControl
// on the arena map's navigation mesh through a whole seeded match.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "arena/control/BattleAIControl.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/nav/NavigationModule.h"
#include "realtime/net/NetCommandId.h"
#include "tests/arena/room/MatchRoomFixture.h"

namespace {

using Id = Zestrun::NetCommandId;
// Plays one match from join to finish and judges the two bots by two kinds of evidence. While the
// match runs, their positions are sampled every frame to find the longest time a living bot stood
// still. Once it is over, the frames the peer received are decoded to count walks and shots. The
// fixture loads the navigation module and the scene before the match is joined.
constexpr uint32_t kBots[] = {10, 11};
constexpr int kStallFrames = 500;  // 10 s of room frames

arenapeer::MatchRoom::Options SixtySeconds() {
    arenapeer::MatchRoom::Options o;
    // At the 500 frames per 10 s used above, 3000 frames make a match of 60 s.
    o.matchFrames = 3000;
    return o;
}

class BotMatchTest : public arena_room::MatchRoomFixture {
protected:
    BotMatchTest() : MatchRoomFixture(SixtySeconds()) {}
    void SetUp() override {
        MatchRoomFixture::SetUp();
        m_App.AddModule<engine::NavigationModule>();
        engine::SceneManager::LoadScene("ArenaMap01");
        Frame();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "ArenaMap01");
    }
};

TEST_F(BotMatchTest, HandedOverBotsWalkAndFireAndNeverStallWhileAlive) {
    ASSERT_NO_FATAL_FAILURE(JoinAndStart());
    ASSERT_EQ(room->m_LobbyAIMap.size(), 2u);
    for (uint32_t bot : kBots) {
        ASSERT_NE(UnitOf(bot), nullptr);
        EXPECT_EQ(UnitOf(bot)->gameObject()->GetComponents<Zestrun::BattleAIControl>().size(), 1u);
    }
    struct Watch {
        engine::Vector3 at;
        int stillFrames = 0;
        int longestStill = 0;
    };
    std::map<uint32_t, Watch> watch;
    // The cap of 4000 room frames lies past the 3000 of the match, so a match that never reaches
    // state 3 leaves the loop there and fails the assertion below.
    while (match.State() != 3 && match.RoomFrame() < 4000) {
        Frame();
        for (uint32_t bot : kBots) {
            Zestrun::DummyUnit* unit = UnitOf(bot);
            if (!unit) continue;
            Watch& w = watch[bot];
            const engine::Vector3 p = unit->transform()->position();
            const bool alive = match.Members().at(bot).deadSince < 0;
            // Distance is measured from the last anchor, not the last frame, so slow walking still
            // counts: at 0.02 a frame the third frame is 0.06 away and resets the count. Death
            // resets it too, so time spent dead is no stall.
            if (!alive || std::hypot(p.x - w.at.x, p.z - w.at.z) > 0.05f) {
                w.at = p;
                w.stillFrames = 0;
            } else {
                w.longestStill = std::max(w.longestStill, ++w.stillFrames);
            }
        }
    }
    ASSERT_EQ(match.State(), 3) << Lines();
    std::map<uint32_t, int> walks, shots;
    for (const auto& [conv, frame] : match.Received()) {
        if (frame.id != static_cast<uint16_t>(Id::SYS_AI_MOVE) && frame.id != static_cast<uint16_t>(Id::SYS_AI_BULLET_SHOT))
            continue;
        Pb::CmdUnitSnapShot s;
        ASSERT_TRUE(s.ParseFromArray(frame.payload.data(), static_cast<int>(frame.payload.size())));
        EXPECT_TRUE(std::isfinite(s.movevecx()) && std::isfinite(s.movevecz()));
        // A move frame with a zero vector counts as neither a walk nor a shot.
        if (frame.id == static_cast<uint16_t>(Id::SYS_AI_BULLET_SHOT))
            ++shots[s.playerindex()];
        else if (s.movevecx() != 0 || s.movevecz() != 0)
            ++walks[s.playerindex()];
    }
    for (uint32_t bot : kBots) {
        EXPECT_GT(walks[bot], 0) << "bot " << bot << " walked";
        EXPECT_GT(shots[bot], 0) << "bot " << bot << " fired";
        EXPECT_LT(watch[bot].longestStill, kStallFrames) << "bot " << bot << " stood still for 10 s";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Lines();
}

}  // namespace
