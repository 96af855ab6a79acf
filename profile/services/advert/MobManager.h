#pragma once
// MobManager — the advert front: one per run, kept across scene loads (the
// first registers, a later copy destroys its own object at creation).
//
// Game code asks it for the advert wrapper (Mob) and calls the wrapper. The
// front chooses the wrapper (createMob): with GameConfig::EnablePavikMob on
// a PavikMob, chosen and started at the front's creation; else, at the first
// Mob() call, a plain MobBase, which shows nothing. A wrapper of that type already on the front's object (a
// subclass counts, such as a PavikNewTarvo placed in the scene) is used
// unchanged and not started; only a wrapper the front adds is started
// (init). The application's pause reaches the wrapper's pause.

#include "engine/core/object/Ref.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/services/advert/MobBase.h"

class MobManager : public PeristentSingleton<MobManager> {
    BD_REFLECT_OBJECT(MobManager)
public:
    // The registered front; made on a new object "MobManager" when there is none.
    static MobManager* Instance() { return I(); }

    // The advert wrapper (never null): chosen by createMob when there is none yet.
    MobBase* Mob();
    void createMob();

    void OnAppPause(bool paused) override;

protected:
    void OnCreated() override;

private:
    template <class T>
    MobBase* Attach();

    engine::Ref<MobBase> m_Mob;  // the chosen wrapper
};
