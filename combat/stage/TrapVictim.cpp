/*
 * Turns zone and contact callbacks into entering, staying in and leaving traps, with one record
 * per trap touched. A callback finds the trap on the other collider's object, the trap checks and
 * lists the victim, and then calls back into onTrapEnter or onTrapExit here. Being inside a trap
 * and being affected by it are separate: the record lives as long as the stay, while its affected
 * flag follows affectedByTrap.
 */
#include "combat/stage/TrapVictim.h"

#include <algorithm>

#include "combat/stage/TrapArea.h"
#include "engine/core/object/GameObject.h"
#include "engine/physics/Collider.h"

void TrapVictim::Reflect(engine::TypeBuilder<TrapVictim>& type) { type.Base<engine::Component>(); }
BD_REGISTER_TYPE(TrapVictim)

TrapVictim* TrapVictim::getVictim(const engine::Collider* collider) {
    return collider ? collider->gameObject()->GetComponent<TrapVictim>() : nullptr;
}

std::vector<TrapArea*> TrapVictim::trapList() const {
    std::vector<TrapArea*> traps;
    traps.reserve(trapTable.size());
    for (const auto& [trap, data] : trapTable) traps.push_back(trap);
    return traps;
}

bool TrapVictim::QueryTriggeredTrapName(const std::string& name) const {
    return trapNameTriggered && trapNameTriggered->count(name) != 0;
}

// Returns a borrowed pointer that the table's shared pointer keeps alive; null means that this
// victim is not inside the trap.
TrapVictim::SufferTrapBaseData* TrapVictim::record(const TrapArea* trap) const {
    for (const auto& [t, data] : trapTable)
        if (t == trap) return data.get();
    return nullptr;
}

bool TrapVictim::internal_trapCanBeTriggered(TrapArea*) { return true; }
bool TrapVictim::affectedByTrap(TrapArea*) { return true; }
// The base versions keep the affected flag, so an override has to call them or onTrapStay will
// start the effect again at each step.
void TrapVictim::onTrapEffectStart(TrapArea*, SufferTrapBaseData& data) { data.affected = true; }
void TrapVictim::onTrapEffectStop(TrapArea*, SufferTrapBaseData& data) { data.affected = false; }
void TrapVictim::onTrapEffectStay(TrapArea*, SufferTrapBaseData&) {}

TrapVictim::Record TrapVictim::createSufferTrapData(TrapArea* trap) {
    auto data = std::make_shared<SufferTrapBaseData>();
    data->trap = trap;
    data->victim = this;
    return data;
}

void TrapVictim::onTrapEnter(TrapArea* trap) {
    Record data = createSufferTrapData(trap);
    // The record joins the table before the effect starts, so code run by the start can already
    // find it.
    trapTable.emplace_back(trap, data);
    if (affectedByTrap(trap)) {
        if (!trapNameTriggered) trapNameTriggered = std::make_unique<std::set<std::string>>();
        trapNameTriggered->insert(trap->gameObject()->GetName());
        onTrapEffectStart(trap, *data);
    }
}

void TrapVictim::onTrapExit(TrapArea* trap) {
    auto it = std::find_if(trapTable.begin(), trapTable.end(), [&](const auto& e) { return e.first == trap; });
    if (it == trapTable.end()) return;
    Record data = it->second;  // kept alive while the stop runs
    if (data->affected) onTrapEffectStop(trap, *data);
    // Searched again because the stop is virtual and may change the table, which would invalidate
    // the first iterator.
    it = std::find_if(trapTable.begin(), trapTable.end(), [&](const auto& e) { return e.first == trap; });
    if (it != trapTable.end()) trapTable.erase(it);
}

void TrapVictim::onTrapStay(TrapArea* trap) {
    SufferTrapBaseData* data = record(trap);
    if (!data) return;
    const bool affected = affectedByTrap(trap);
    // A change of state starts or stops the effect, and the stay handler runs only when the victim
    // was affected before and still is. So the step that starts an effect does not also tick it.
    if (affected != data->affected) {
        if (affected) {
            if (!trapNameTriggered) trapNameTriggered = std::make_unique<std::set<std::string>>();
            trapNameTriggered->insert(trap->gameObject()->GetName());
            onTrapEffectStart(trap, *data);
        } else {
            onTrapEffectStop(trap, *data);
        }
    } else if (affected) {
        onTrapEffectStay(trap, *data);
    }
}

void TrapVictim::tryEnter(engine::Collider* other, bool checkList) {
    TrapArea* trap = TrapArea::getTrapArea(other);
    if (!trap || !trap->IsAlive()) return;
    // The mask has one bit per layer: a victim on layer 3 needs bit value 8 to be set.
    if ((trap->victimLayerMask & (1 << gameObject()->layer())) == 0) return;
    if (checkList && trap->hasVictim(this)) return;
    if (!trap->TrapCanBeTriggered(this)) return;
    trap->onVictimEnter(this);
}

void TrapVictim::leave(engine::Collider* other) {
    if (!other || !other->IsAlive()) return;
    TrapArea* trap = TrapArea::getTrapArea(other);
    // The list test drops the exit of a trap that this victim touched but did not trigger.
    if (trap && trap->IsAlive() && trap->hasVictim(this)) trap->onVictimExit(this);
}

void TrapVictim::stay(engine::Collider* other) {
    TrapArea* trap = TrapArea::getTrapArea(other);
    if (!trap || !trap->IsAlive()) return;
    // A victim turned away on entering, for example during the trap's interval, tries again at
    // each stay. The list was just checked, hence the false.
    if (trap->hasVictim(this))
        onTrapStay(trap);
    else
        tryEnter(other, false);
}

void TrapVictim::OnZoneEntered(engine::Collider& other) { tryEnter(&other, true); }
void TrapVictim::OnZoneLeft(engine::Collider& other) { leave(&other); }
void TrapVictim::OnContactEntered(const engine::Collision& collision) { tryEnter(collision.collider, true); }
void TrapVictim::OnContactLeft(const engine::Collision& collision) { leave(collision.collider); }

void TrapVictim::OnDestroyed() {
    // Each onVictimExit removes a record through onTrapExit, so the loop needs its own copy of the
    // traps.
    const std::vector<TrapArea*> traps = trapList();
    for (TrapArea* trap : traps)
        if (trap->IsAlive()) trap->onVictimExit(this);
    trapTable.clear();
}
