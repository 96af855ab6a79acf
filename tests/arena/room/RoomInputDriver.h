/*
 * Turns a stream of bytes into calls on a room replica. Message spends one byte on choosing a call
 * and further bytes on filling the decoded message it passes; part of its choices lead to
 * UnitMessage, which looks up a member's unit and works the same way one level down. The value
 * makers share a single source, so a value depends on how many bytes were taken before it, and
 * adding or removing a draw changes what a kept seed or input does from there on. UnitsFinite
 * reads the room and draws nothing, so it can be called between messages.
 */
#pragma once
// Drives a live room replica with decoded server messages whose every
// value comes from a byte source: indexes from a small set of members and
// strangers, ids, states and levels anywhere in their range, floats that
// may be huge, infinite or not a number. Used by the replica's bad-input
// test (a seeded stream) and by fuzz_arena_room (the fuzzer's bytes).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Application.h"
#include "engine/core/time/Time.h"

namespace arena_input {

class RoomInputDriver {
public:
    // `next` gives the next byte of input (0 once the input is spent).
    explicit RoomInputDriver(std::function<uint8_t()> next) : m_Next(std::move(next)) {}

    // The first byte drawn becomes the highest one: 1, 2, 3, 4 give 0x01020304.
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | m_Next();
        return v;
    }
    // Eight fixed indexes, so that separate messages often name the same member. Byte 9 gives
    // entry 1, which is 7; a spent source gives index 0.
    uint32_t Index() {
        static constexpr uint32_t kIndexes[] = {0, 7, 8, 9, 10, 11, 12, 0xFFFFFFFFu};
        return kIndexes[m_Next() % 8];
    }
    // 0 to 7. Pickups and buffs take their ids from here, so a create and a later destroy often
    // meet on one id, and repeated ids are common too.
    uint32_t Small() { return m_Next() % 8; }
    // Takes one byte for the three non-finite values, five for case 3 and two for the default.
    // Half of the selectors lead to the default, -16 to 15.875 in steps of 1/8: byte 200 reads as
    // -56 and gives -7. A spent source selects case 0, not a number.
    float Float() {
        switch (m_Next() % 8) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            // The signed remainder keeps its sign, so the range is -999999 to 999999; 0xFFFFFFFF
            // gives -1.
            case 3: return static_cast<float>(static_cast<int32_t>(U32()) % 1000000);
            default: return static_cast<float>(static_cast<int8_t>(m_Next())) / 8.0f;
        }
    }
    uint32_t CharId() {
        static constexpr uint32_t kChars[] = {10006, 10009, 10010, 3, 0, 4242};
        return kChars[m_Next() % 6];
    }
    // Draws the four values independently, so a finite x can stand beside an infinite z.
    void Transform(Pb::TransformAttrib& t) {
        t.set_xpos(Float());
        t.set_zpos(Float());
        t.set_facevecx(Float());
        t.set_facevecz(Float());
    }
    // Where a selector byte decides between Small and U32, the small value keeps many messages
    // plausible enough to get past early checks, while U32 covers the whole range. The condition
    // is drawn before the chosen value, which fixes the order of those two draws.
    std::shared_ptr<Pb::CreateCharInfo> Member() {
        auto m = std::make_shared<Pb::CreateCharInfo>();
        m->set_playerindex(Index());
        m->set_name(m_Next() % 2 ? "P" : "");
        m->set_revivecount(Small());
        m->set_teamid(Small() % 3);
        Transform(*m->mutable_transformattrib());
        Pb::UnitAttrib& a = *m->mutable_unitattrib();
        a.set_charinfoid(CharId());
        // Three selectors in four give level 1 to 8; the fourth gives any level, 0 included.
        a.set_level(m_Next() % 4 ? Small() + 1 : U32());
        a.set_movespeedlevel(m_Next() % 4 ? Small() : U32());
        a.set_curhp(U32());
        // Half of the members get 100, the rest any value, 0 included. The current health above is
        // drawn on its own and may exceed this maximum.
        a.set_maxhp(m_Next() % 2 ? 100 : U32());
        a.set_spikinglevel(Small());
        Pb::GunAttrib& g = *a.mutable_gunattrib();
        static constexpr uint32_t kGuns[] = {20001, 20003, 20004, 20005, 20006, 20007, 0, 55};
        g.set_guntype(kGuns[m_Next() % 8]);
        g.set_gundamagelevel(m_Next() % 4 ? Small() : U32());
        g.set_gunsizelevel(m_Next() % 4 ? Small() : U32());
        g.set_gunfrontlevel(Small());
        g.set_gunsidelevel(Small());
        g.set_gunrearlevel(m_Next() % 4 ? Small() : U32());
        return m;
    }

    // One message to the replica or to one of its units.
    void Message(Zestrun::LobbyManager& room) {
        // Twenty choices: cases 10 and 11 both send a snapshot, doubling its share, and 15 to 19
        // go to a unit, a quarter of the choices.
        switch (m_Next() % 20) {
            case 0: room.InstantiateDummuUnit(Member()); break;
            case 1: room.DestroyDummuUnit(Index()); break;
            case 2: {
                auto s = std::make_shared<Pb::RoomStateSync>();
                s->set_frameindex(U32());
                s->set_timeleft(static_cast<int32_t>(U32()));
                // Byte remainders 0 to 5 become states -1 to 4, so a negative state is among them.
                s->set_roomstate(static_cast<int32_t>(m_Next() % 6) - 1);
                room.UpdateRoomState(s);
                break;
            }
            case 3: {
                auto c = std::make_shared<Pb::CreateCrystalInfo>();
                c->set_crystalentityid(Small());
                c->set_typeindex(Small());
                c->set_xpos(Float());
                c->set_zpos(Float());
                room.InstantiateCrystal(c);
                break;
            }
            case 4: {
                auto h = std::make_shared<Pb::CreateHealthPackInfo>();
                h->set_healthpackentityid(Small());
                h->set_xpos(Float());
                h->set_zpos(Float());
                room.InstantiateHealthPack(h);
                break;
            }
            case 5: {
                auto w = std::make_shared<Pb::CreateWeaponChestInfo>();
                w->set_weaponchestentityid(Small());
                w->set_xpos(Float());
                w->set_zpos(Float());
                room.InstantiateWeaponChest(w);
                break;
            }
            case 6: room.DestroyCrystal(Small()); break;
            case 7: room.DestroyHealthPack(Small()); break;
            case 8: room.DestroyWeaponChest(Small()); break;
            case 9: {
                auto l = std::make_shared<Pb::CreateLandmineInfo>();
                l->set_landmineentityid(U32());
                l->set_landminelevel(m_Next() % 2 ? Small() : U32());
                l->set_landmineinfoid(m_Next() % 2 ? Small() : U32());
                l->set_playerindex(Index());
                l->set_xpos(Float());
                l->set_zpos(Float());
                room.InstantiateLandmine(l);
                break;
            }
            case 10:
            case 11: {
                auto s = std::make_shared<Pb::CmdUnitSnapShot>();
                s->set_playerindex(Index());
                s->set_frameindex(U32());
                s->set_movevecx(Float());
                s->set_movevecz(Float());
                s->set_curstate(m_Next() % 2 ? Small() : U32());
                s->set_para1(Index());
                s->set_para2(U32());
                s->set_errorcorrect(m_Next() % 2);
                Transform(*s->mutable_transformattrib());
                room.EnqueueActionPack(s);
                break;
            }
            case 12: room.RevivePlayer(Member()); break;
            case 13: room.AIControlTakeOver(Index()); break;
            case 14: room.OnPlayerSuccessHit(Index(), Index(), U32(), U32()); break;
            default: UnitMessage(room); break;
        }
    }

    // The dispatch's calls on a member's unit.
    void UnitMessage(Zestrun::LobbyManager& room) {
        // The index is drawn even when nobody has it. Without a member or a unit the message ends
        // here, before the byte that chooses the unit's call is taken.
        Zestrun::IRoomMember* member = room.GetLobbyPlayer(Index());
        Zestrun::IArenaUnit* unit = member ? member->Unit() : nullptr;
        if (!unit) return;
        switch (m_Next() % 8) {
            case 0: {
                auto b = std::make_shared<Pb::AddBuff>();
                b->set_buffindex(Small());
                b->set_effecttype(m_Next() % 2 ? Small() : U32());
                b->set_effectvalue1(static_cast<int32_t>(U32()));
                unit->AddBuff(b);
                break;
            }
            case 1: {
                auto r = std::make_shared<Pb::RemoveBuff>();
                r->set_buffindex(Small());
                unit->RemoveBuff(r);
                break;
            }
            case 2: unit->SetVisible(m_Next() % 2); break;
            case 3: {
                Pb::TransformAttrib t;
                Transform(t);
                unit->ApplyTransformAttrib(t);
                break;
            }
            case 4: unit->SyncCurHp(U32()); break;
            case 5: unit->SyncLevelExpSp(m_Next() % 2 ? Small() : U32(), U32(), U32()); break;
            case 6: unit->Die(); break;
            default: {
                const std::shared_ptr<Pb::CreateCharInfo> m = Member();
                // Shares ownership of the whole CreateCharInfo while pointing at the attributes
                // inside it, so they stay alive for as long as the unit keeps the pointer.
                unit->ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib>(m, m->mutable_unitattrib()));
                break;
            }
        }
    }

    // Whether every unit of the room stands at a finite place.
    static bool UnitsFinite(Zestrun::LobbyManager& room) {
        // Members without a unit are skipped, so an empty room passes. A huge but finite position
        // passes as well; infinities and not-a-number fail.
        for (const auto& [index, member] : room.m_LobbyPlayerMap) {
            const Zestrun::DummyUnit* unit = member->m_Unit.Get();
            if (!unit) continue;
            const engine::Vector3 p = unit->transform()->position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
        return true;
    }

private:
    // Held by value; whatever the callable refers to must outlive the driver. An empty function
    // throws at the first draw.
    std::function<uint8_t()> m_Next;
};

}  // namespace arena_input
