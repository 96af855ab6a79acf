/*
 * Plays a scripted match of 50 frames a second against whatever client is connected to the peer.
 * Frames leave by two paths: Answer replies to the conversation a frame came from, and Step
 * advances the match by one frame and broadcasts what happened. Both change the same members and
 * share Hit for damage, score and levels. The state goes from 0 (waiting) to 2 (playing) in Start,
 * and to 3 (over) in Step; a connect must come before the ready that starts it. One seeded
 * generator drives the random choices, so the order of draws is part of the result.
 */
#include "tests/servers/arena/MatchRoom.h"

#include <algorithm>
#include <cmath>

#include "tests/servers/arena/RoomFrames.h"

namespace arenapeer {
namespace {

constexpr uint32_t kRankFrames = 100;    // 2 s
constexpr uint32_t kWalkFrames = 5;      // a walking snapshot every 100 ms
constexpr uint32_t kShotFrames = 25;     // a shot every 0.5 s
constexpr int32_t kReviveFrames = 150;   // a dead remote member comes back after 3 s
constexpr int32_t kBuffFrames = 100;     // a transform buff lasts 2 s
constexpr int32_t kOwnDeathFrames = 250; // a scripted death of the client comes 5 s after its revive
constexpr uint32_t kWalkState = 4, kFireState = 5;

void Face(pb::TransformAttrib* t, float x, float z, float dirX, float dirZ) {
    t->set_xpos(x);
    t->set_zpos(z);
    t->set_facevecx(dirX);
    t->set_facevecz(dirZ);
}

// Builds the full description of a member used in several frames. Health is clamped to 0 before
// the unsigned conversion, as a last hit can take it below zero and -5 would become a huge number.
// Team 0 means no team and leaves the field unset.
pb::CreateCharInfo Info(const MatchRoom::Member& m) {
    pb::CreateCharInfo info = Player(m.index, m.name, m.x, m.z, static_cast<uint32_t>(std::max(m.hp, 0)));
    Face(info.mutable_transformattrib(), m.x, m.z, m.dirX, m.dirZ);
    info.mutable_unitattrib()->set_level(m.level);
    info.set_revivecount(m.revives);
    if (m.team != 0) info.set_teamid(m.team);
    return info;
}

}  // namespace

// The handler captures this, so the room must outlive the peer's use of it. Replies are counted
// here because they go back through the peer and not through Send. A team battle replaces the
// match length given in the options.
MatchRoom::MatchRoom(ArenaPeer& peer, Options options) : m_Peer(peer), m_Options(options), m_Random(options.seed) {
    if (m_Options.teamBattle) m_Options.matchFrames = kTeamSeconds * 50;
    peer.SetHandler([this](uint32_t conv, const Frame& frame) {
        std::vector<Frame> out = Answer(conv, frame);
        for (const Frame& f : out) m_SentById[f.id]++;
        return out;
    });
}

// Whole seconds: with 3000 match frames the length is 60, and after 75 played frames 75 / 50 = 1
// leaves 59. The clamp matters when the match is set not to finish and runs past its length.
int32_t MatchRoom::TimeLeft() const {
    const int32_t length = static_cast<int32_t>(m_Options.matchFrames / 50);
    if (m_State == 3) return 0;
    if (m_State != 2) return length;
    return std::max(0, length - static_cast<int32_t>((m_Frame - m_PlayStart) / 50));
}

int MatchRoom::Count(uint16_t id) const {
    return static_cast<int>(std::count_if(m_Received.begin(), m_Received.end(),
                                          [id](const auto& r) { return r.second.id == id; }));
}

// A broadcast counts once however many conversations receive it, and a reply counts once for its
// one conversation.
int MatchRoom::Sent(uint16_t id) const {
    auto it = m_SentById.find(id);
    return it == m_SentById.end() ? 0 : it->second;
}

void MatchRoom::Send(std::vector<Frame> frames) {
    for (const Frame& f : frames) {
        m_SentById[f.id]++;
        m_Peer.Broadcast(f);
    }
}

std::vector<Frame> MatchRoom::Answer(uint32_t conv, const Frame& frame) {
    // Recorded before anything is checked, so Count includes frames that are then ignored or
    // cannot be decoded.
    m_Received.emplace_back(conv, frame);
    switch (frame.id) {
        case 0:  // ping
            return {Frame{1, frame.payload}};
        case 2: {  // connect: the room and the client's place in it
            pb::CmdConnect connect;
            // A repeated connect gets no reply, so it cannot reset the client's health, score or
            // revives in the middle of a match.
            if (!Zestrun::PbMessages::Decode(frame.payload, connect) || m_Members.count(kOwnIndex)) return {};
            Member& own = m_Members[kOwnIndex];
            own.index = kOwnIndex;
            own.name = connect.name();
            own.x = -6;
            own.z = -6;
            own.revives = m_Options.ownRevives;
            pb::RoomOption option;
            option.set_mode(connect.mode());
            if (m_Options.teamBattle) {
                option.set_mode(1);
                own.team = kTeamA;
            }
            option.set_stageinfoid(m_Options.stageInfoId);
            option.set_roomid(31);
            return {Frame{5, {}}, Make(38, option), Make(7, Info(own))};
        }
        case 12:  // ready: the match begins
            // Only state 0 accepts this, so a second ready cannot seat the members again or
            // restart the clock.
            return m_State == 0 && m_Members.count(kOwnIndex) ? Start() : std::vector<Frame>{};
        case 23:
        case 26:
        case 47:
        case 48: {  // the client's and its bots' snapshots, relayed to the room
            if (m_State != 2) return {};
            pb::CmdUnitSnapShot snapshot;
            if (!Zestrun::PbMessages::Decode(frame.payload, snapshot)) return {};
            auto it = m_Members.find(snapshot.playerindex());
            // Snapshots of an unknown or dead member are dropped, so a late one neither moves nor
            // fires for a member that has already died.
            if (it == m_Members.end() || it->second.deadSince >= 0) return {};
            const bool shot = frame.id == 26 || frame.id == 48;
            if (shot) {
                // The room numbers the bullets itself, replacing what the client sent. Step uses
                // the same counter for its own shots, so a bullet index is not given out twice and
                // Hit can use it as a key.
                snapshot.set_para2(++m_BulletIndex);
                it->second.shots++;
            }
            // A NaN or infinite coordinate leaves the last position in place; Step aims shots at
            // it, and one bad value would spread into the facing vector.
            if (std::isfinite(snapshot.transformattrib().xpos()) && std::isfinite(snapshot.transformattrib().zpos())) {
                it->second.x = snapshot.transformattrib().xpos();
                it->second.z = snapshot.transformattrib().zpos();
            }
            // The bot ids are folded into the player ones: 47 goes out as 23, and 48 as 26.
            return {Make(shot ? 26 : 23, snapshot)};
        }
        case 24: {  // a transform: a type-4 buff, ended later
            pb::CmdTransform t;
            if (m_State != 2 || !Zestrun::PbMessages::Decode(frame.payload, t) || !m_Members.count(t.playerindex()))
                return {};
            pb::AddBuff buff;
            buff.set_playerindex(t.playerindex());
            buff.set_buffindex(++m_BuffIndex);
            buff.set_buffinfoid(4001);
            buff.set_effecttype(4);
            buff.set_expiredat(m_Frame + kBuffFrames);
            // One end time per player, so a further transform moves it on. A buff given at frame
            // 400 is removed by the Step that reaches frame 500.
            m_BuffEnds[t.playerindex()] = static_cast<int32_t>(m_Frame) + kBuffFrames;
            return {Make(30, buff)};
        }
        case 25:
        case 27: {  // a hit report, by the victim's side or the shooter's
            pb::CmdReportBulletHit hit;
            if (m_State != 2 || !Zestrun::PbMessages::Decode(frame.payload, hit)) return {};
            return Hit(hit.playerindex(), hit.victimplayerindex(), hit.bulletindex(), hit.bulletsubindex());
        }
        case 36: {  // the client asks to come back
            auto it = m_Members.find(kOwnIndex);
            // Accepted only while the client is dead, so a repeated request does not spend another
            // revive.
            if (m_State != 2 || it == m_Members.end() || it->second.deadSince < 0) return {};
            Member& own = it->second;
            own.deadSince = -1;
            own.hp = kMaxHp;
            if (own.revives > 0) own.revives--;  // the client's count is what it has left
            m_OwnRevivedAt = static_cast<int32_t>(m_Frame);
            return {Make(37, Info(own))};
        }
        default:
            return {};
    }
}

// Seats the four other members and returns the opening frames in order: one 10 for each new seat,
// the state change 13, then 33 for every member, the client included, and the objects on the map.
// The client must already be in m_Members.
std::vector<Frame> MatchRoom::Start() {
    struct Seat {
        uint32_t index;
        const char* name;
        bool bot;
        float x, z;
    };
    static constexpr Seat kSeats[] = {{8, "Rival", false, 6, -6}, {9, "Raider", false, 6, 6},
                                      {10, "Bot10", true, -6, 6}, {11, "Bot11", true, 0, 8}};
    std::vector<Frame> out;
    for (const Seat& s : kSeats) {
        Member& m = m_Members[s.index];
        m.index = s.index;
        m.name = s.name;
        m.bot = s.bot;
        m.x = s.x;
        m.z = s.z;
        // A random angle over the full circle; its cosine and sine give a direction of length 1,
        // which the walking speed in Step relies on.
        const float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(m_Random);
        m.dirX = std::cos(angle);
        m.dirZ = std::sin(angle);
        // Odd indexes, 9 and 11, join the client's team, and 8 and 10 form the other.
        if (m_Options.teamBattle) m.team = s.index % 2 == 1 ? kTeamA : kTeamB;
        out.push_back(Make(10, Info(m)));
    }
    m_State = 2;
    m_PlayStart = m_Frame;
    out.push_back(Make(13, StateSync(m_Frame, static_cast<int32_t>(m_Options.matchFrames / 50), 2)));
    for (const auto& [index, m] : m_Members) out.push_back(Make(33, Info(m)));
    pb::CreateCrystalInfo crystal;
    crystal.set_crystalentityid(501);
    crystal.set_typeindex(1);
    crystal.set_xpos(-6);
    crystal.set_zpos(-4);
    pb::CreateHealthPackInfo pack;
    pack.set_healthpackentityid(502);
    pack.set_xpos(-4);
    pack.set_zpos(-6);
    pb::CreateWeaponChestInfo chest;
    chest.set_weaponchestentityid(503);
    chest.set_xpos(3);
    chest.set_zpos(-3);
    pb::CreateLandmineInfo mine;
    mine.set_landmineentityid(601);
    mine.set_landmineinfoid(1);
    mine.set_landminelevel(1);
    mine.set_playerindex(8);
    mine.set_xpos(2);
    mine.set_zpos(2);
    out.insert(out.end(), {Make(15, crystal), Make(17, pack), Make(19, chest), Make(21, mine)});
    // When the client plays the bots it is told to take over 10 and 11. Their snapshots then
    // arrive in Answer, and Step neither walks them nor fires for them.
    if (!m_Options.peerPlaysBots)
        for (uint32_t bot : {10u, 11u}) {
            pb::CmdAIControlTakeOver take;
            take.set_playerindex(bot);
            out.push_back(Make(45, take));
        }
    return out;
}

// Applies one hit and returns the frames that report it; the caller sends them. An unknown member,
// a member hitting itself or a dead victim gives no frames.
std::vector<Frame> MatchRoom::Hit(uint32_t shooter, uint32_t victim, uint32_t bullet, uint32_t sub) {
    auto s = m_Members.find(shooter);
    auto v = m_Members.find(victim);
    if (s == m_Members.end() || v == m_Members.end() || shooter == victim || v->second.deadSince >= 0) return {};
    if (m_Options.teamBattle && s->second.team == v->second.team) return {};  // no hits within a team
    // Inserted after the other checks, so a rejected report does not use up the key. The victim is
    // not part of it: one sub-bullet counts for a single victim. Hits that Step makes itself are
    // entered too, so the client's report of the same bullet adds nothing.
    if (!m_Counted.insert({shooter, bullet, sub}).second) return {};  // both sides reported it: once
    m_HitsCounted++;
    Member& killer = s->second;
    Member& target = v->second;
    killer.hits++;
    target.hp -= kDamage;
    std::vector<Frame> out;
    pb::SyncCurHp hp;
    hp.set_playerindex(victim);
    hp.set_curhp(static_cast<uint32_t>(std::max(target.hp, 0)));
    out.push_back(Make(43, hp));
    killer.exp += 2;
    killer.score += 10;
    if (target.hp <= 0) {
        target.deadSince = static_cast<int32_t>(m_Frame);
        target.deaths++;
        killer.exp += 6;
        killer.score += 40;
        pb::UnitDieEvent death;
        death.set_playerindex(victim);
        death.set_killerplayerindex(shooter);
        death.set_killbyguntype(20001);
        out.push_back(Make(29, death));
    }
    // Ten experience points make a level. A killing hit adds 2 + 6: from 18 to 26 gives level 3,
    // with 6 points towards the next and 2 skill points. No hit adds more than 8, so a hit raises
    // the level by one at most.
    const uint32_t level = 1 + killer.exp / 10;
    pb::SyncLevelExpSP sync;
    sync.set_playerindex(shooter);
    sync.set_level(level);
    sync.set_exp(killer.exp % 10);
    sync.set_skillpoint(level - 1);
    out.push_back(Make(44, sync));
    if (level != killer.level) {
        // Set before Info is called, so the frame carries the new level.
        killer.level = level;
        out.push_back(Make(33, Info(killer)));
        if (shooter == kOwnIndex) {
            pb::LevelUpgradeTypeInfo offer;
            // The three offers come from separate ranges, 1 to 3, 4 to 6 and 7 to 9, so they
            // cannot repeat one another.
            offer.set_upgradetype1(1 + m_Random() % 3);
            offer.set_upgradetype2(4 + m_Random() % 3);
            offer.set_upgradetype3(7 + m_Random() % 3);
            out.push_back(Make(32, offer));
        }
    }
    return out;
}

std::vector<Frame> MatchRoom::Ranks() {
    std::vector<const Member*> order;
    for (const auto& [index, m] : m_Members) order.push_back(&m);
    // The sort is stable and the map is ordered by index, so members with equal scores rank by
    // ascending index and do not swap places between rankings.
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) { return a->score > b->score; });
    pb::TopRankInfo top;
    pb::MyRankInfo mine;
    for (size_t i = 0; i < order.size(); ++i) {
        pb::RankInfo* row = top.add_rankinfos();
        row->set_id(order[i]->index);
        row->set_score(order[i]->score);
        row->set_name(order[i]->name);
        if (order[i]->index == kOwnIndex) {
            // The client's rank counts from 0: the leader gets 0.
            mine.set_rank(static_cast<int32_t>(i));
            mine.set_score(order[i]->score);
        }
    }
    return {Make(34, top), Make(35, mine)};
}

// Advances the match by one frame and collects its events in order before sending them together.
// The frame counter also runs before and after play, so times within the match are taken from
// m_PlayStart.
void MatchRoom::Step() {
    ++m_Frame;
    if (m_State != 2) return;
    const uint32_t played = m_Frame - m_PlayStart;
    std::vector<Frame> out;
    std::uniform_real_distribution<float> unit(0, 1);
    for (auto& [index, m] : m_Members) {
        // The peer plays the remote players always, the bots only when the options say so, and the
        // client's own member never.
        const bool peerPlays = !m.bot ? index != kOwnIndex : m_Options.peerPlaysBots;
        if (m.deadSince >= 0) {
            // The client is left out because it comes back only on its own request, frame 36. A
            // remote member that died at frame 400 returns at 550.
            if (index != kOwnIndex && static_cast<int32_t>(m_Frame) - m.deadSince >= kReviveFrames) {
                m.deadSince = -1;
                m.hp = kMaxHp;
                // Counts revives used for remote members, while the client's own count goes down
                // in Answer.
                m.revives++;
                out.push_back(Make(37, Info(m)));
            }
            continue;
        }
        if (auto end = m_BuffEnds.find(index); end != m_BuffEnds.end() && end->second <= static_cast<int32_t>(m_Frame)) {
            pb::RemoveBuff off;
            off.set_playerindex(index);
            off.set_buffindex(m_BuffIndex);
            out.push_back(Make(31, off));
            m_BuffEnds.erase(end);
        }
        if (!peerPlays) continue;
        if (played % kWalkFrames == 0) {
            // Walk 0.5 m a snapshot (5 m/s), turning back inside a 10 m square.
            m.x += m.dirX * 0.5f;
            m.z += m.dirZ * 0.5f;
            // The bounce happens after the step: moving +0.3 from 9.9 reaches 10.2, the direction
            // flips, and the next step returns to 9.9.
            if (std::abs(m.x) > 10) m.dirX = -m.dirX;
            if (std::abs(m.z) > 10) m.dirZ = -m.dirZ;
            pb::CmdUnitSnapShot walk;
            walk.set_playerindex(index);
            walk.set_frameindex(m_Frame);
            walk.set_curstate(kWalkState);
            walk.set_movevecx(m.dirX);
            walk.set_movevecz(m.dirZ);
            Face(walk.mutable_transformattrib(), m.x, m.z, m.dirX, m.dirZ);
            out.push_back(Make(23, walk));
        }
        // The index shifts each member's turn, so they do not all fire on one frame: member 8
        // fires at 8, 33 and 58, member 9 at 9, 34 and 59.
        if (played % kShotFrames == index % kShotFrames) {
            // A third of the peer's shots hit another member, seeded; such a
            // shot is aimed at its victim, so the replica's bullet flies there.
            uint32_t victim = 0;
            if (unit(m_Random) < 0.34f) {
                // Candidates are living members other than the shooter, and only opponents in a
                // team battle. With none left the shot simply misses. A victim of 0 means none, so
                // no member may have index 0.
                std::vector<uint32_t> targets;
                for (const auto& [other, o] : m_Members)
                    if (other != index && o.deadSince < 0 && (!m_Options.teamBattle || o.team != m.team))
                        targets.push_back(other);
                if (!targets.empty()) victim = targets[m_Random() % targets.size()];
            }
            float faceX = m.dirX, faceZ = m.dirZ;
            if (victim != 0) {
                const Member& v = m_Members.at(victim);
                const float dx = v.x - m.x, dz = v.z - m.z, d = std::hypot(dx, dz);
                // Scales the offset to length 1: 3 and 4 with distance 5 give 0.6 and 0.8. Members
                // at nearly the same spot keep the walking direction, which avoids dividing by
                // zero.
                if (d > 0.01f) faceX = dx / d, faceZ = dz / d;
            }
            pb::CmdUnitSnapShot fire;
            fire.set_playerindex(index);
            fire.set_frameindex(m_Frame);
            fire.set_curstate(kFireState);
            fire.set_para2(++m_BulletIndex);
            Face(fire.mutable_transformattrib(), m.x, m.z, faceX, faceZ);
            m.shots++;
            out.push_back(Make(26, fire));
            if (victim != 0) {
                // Called after the shot frame is queued, so the client learns of the bullet before
                // its hit. Hit adds no members, which keeps the loop over m_Members valid; a
                // victim later in that loop is already dead when its turn comes.
                std::vector<Frame> hit = Hit(index, victim, m_BulletIndex, 0);
                out.insert(out.end(), hit.begin(), hit.end());
            }
        }
    }
    // A remote player leaves the client's range for a second, once.
    if (played == 300) {
        pb::LeaveRange leave;
        leave.set_playerindex(9);
        out.push_back(Make(39, leave));
    } else if (played == 350) {
        pb::EnterRange enter;
        enter.set_playerindex(9);
        // Member 9 is not paused between leaving at 300 frames (6 s) and returning at 350 (7 s),
        // so its position is read now.
        const Member& m = m_Members[9];
        enter.mutable_transformattrib()->set_xpos(m.x);
        enter.mutable_transformattrib()->set_zpos(m.z);
        out.push_back(Make(40, enter));
    }
    if (played % kRankFrames == 0) {
        std::vector<Frame> ranks = Ranks();
        out.insert(out.end(), ranks.begin(), ranks.end());
        m_Ranked = true;
    }
    // The client's scripted deaths, after the ranking of this frame.
    Member& own = m_Members[kOwnIndex];
    // The first death waits for the first ranking, at 100 played frames. Later ones need a revive
    // first: after one at frame 500, the next comes no earlier than 750. If the client never asks
    // to come back, no more are caused.
    if (m_Ranked && m_OwnDeathsCaused < m_Options.ownDeaths && own.deadSince < 0 &&
        (m_OwnRevivedAt < 0 || static_cast<int32_t>(m_Frame) - m_OwnRevivedAt >= kOwnDeathFrames)) {
        m_OwnDeathsCaused++;
        // Set directly and not through Hit, so member 8 is named as the killer but gains no score
        // or experience.
        own.hp = 0;
        own.deadSince = static_cast<int32_t>(m_Frame);
        own.deaths++;
        pb::SyncCurHp hp;
        hp.set_playerindex(kOwnIndex);
        hp.set_curhp(0);
        pb::UnitDieEvent death;
        death.set_playerindex(kOwnIndex);
        death.set_killerplayerindex(8);
        death.set_killbyguntype(20001);
        out.push_back(Make(43, hp));
        out.push_back(Make(29, death));
    }
    if (m_Options.finishes && played >= m_Options.matchFrames) {
        // From here Step returns early, TimeLeft is 0 and Answer ignores play frames. The client
        // gets the end of the match first, then the final ranking, then its leave frame.
        m_State = 3;
        out.push_back(Make(13, StateSync(m_Frame, 0, 3)));
        std::vector<Frame> ranks = Ranks();
        out.insert(out.end(), ranks.begin(), ranks.end());
        pb::PlayerLeaveRoomInfo leave;
        leave.set_playerindex(kOwnIndex);
        out.push_back(Make(9, leave));
    }
    Send(std::move(out));
}

}  // namespace arenapeer
