#pragma once
// TrapVictim — the caught side of the traps, on every collider object that
// traps may catch. It keeps one suffer record per trap it touches, in the
// order it met them, and starts, continues and stops each trap's effect as
// its own state allows. The plain victim has no effect and no stay
// handling; units carry UnitTrapVictim, which turns a trap's kind into
// damage, modifiers, buffs, control locks and teleports.
//
// Traps and victims hold each other by raw pointer: whichever is destroyed
// first takes itself out of the other's list, on a copy of its own.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/IContactEnteredHandler.h"
#include "engine/core/events/IContactLeftHandler.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/events/IZoneLeftHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/physics/Collision.h"

class TrapArea;

class TrapVictim : public engine::Component,
                   public engine::IZoneEnteredHandler,
                   public engine::IZoneLeftHandler,
                   public engine::IContactEnteredHandler,
                   public engine::IContactLeftHandler {
    BD_REFLECT_OBJECT(TrapVictim)
public:
    struct SufferTrapBaseData {
        TrapArea* trap = nullptr;      // the trap
        TrapVictim* victim = nullptr;  // this victim
        bool affected = false;         // the trap's effect runs on this victim
        virtual ~SufferTrapBaseData() = default;
    };
    using Record = std::shared_ptr<SufferTrapBaseData>;

    std::vector<std::pair<TrapArea*, Record>> trapTable;  // traps touched now, meeting order
    std::unique_ptr<std::set<std::string>> trapNameTriggered;  // names of traps that affected it, made on first

    static TrapVictim* getVictim(const engine::Collider* collider);
    std::vector<TrapArea*> trapList() const;
    // Whether a trap of that object name has ever affected this victim.
    bool QueryTriggeredTrapName(const std::string& name) const;
    SufferTrapBaseData* record(const TrapArea* trap) const;

    virtual bool internal_trapCanBeTriggered(TrapArea* trap);
    virtual void onTrapEnter(TrapArea* trap);
    virtual void onTrapExit(TrapArea* trap);
    virtual void onTrapStay(TrapArea* trap);
    virtual Record createSufferTrapData(TrapArea* trap);
    virtual bool affectedByTrap(TrapArea* trap);
    virtual void onTrapEffectStart(TrapArea* trap, SufferTrapBaseData& data);
    virtual void onTrapEffectStop(TrapArea* trap, SufferTrapBaseData& data);
    virtual void onTrapEffectStay(TrapArea* trap, SufferTrapBaseData& data);

    void OnZoneEntered(engine::Collider& other) override;
    void OnZoneLeft(engine::Collider& other) override;
    void OnContactEntered(const engine::Collision& collision) override;
    void OnContactLeft(const engine::Collision& collision) override;
    void OnDestroyed() override;

protected:
    // The enter test of a contact, without or with the list test.
    void tryEnter(engine::Collider* other, bool checkList);
    void leave(engine::Collider* other);
    // A stay contact: continue the effect, or catch the victim again.
    void stay(engine::Collider* other);
};
