#pragma once
// MobManager — the advert front: one per run, kept across scene loads (the
// first registers, a later copy destroys its own object at creation).
//
// Game code asks it for the advert wrapper (Mob) and calls the wrapper. The
// wrapper is the MobBase on the front's object: one placed there (an advert
// network's, or a scripted one) is used; without one a plain MobBase, which
// shows nothing, is added at first use, so callers always get a wrapper.

#include "engine/core/object/Ref.h"
#include "foundation/util/PeristentSingleton.h"
#include "profile/services/advert/MobBase.h"

class MobManager : public PeristentSingleton<MobManager> {
    BD_REFLECT_OBJECT(MobManager)
public:
    // The registered front; made on a new object "MobManager" when there is none.
    static MobManager* Instance() { return I(); }

    // The advert wrapper on the front's object (never null).
    MobBase* Mob();

private:
    engine::Ref<MobBase> m_Mob;  // the wrapper found or added at first use
};
