#pragma once
// Zestrun::UIBattleScene — the battle scene's root: before its first frame
// it plays the battle music, looping, through the mixer manager (which
// keeps music already playing that clip).

#include "engine/audio/AudioClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class UIBattleScene : public engine::Component {
    BD_REFLECT_OBJECT(UIBattleScene)
public:
    engine::Ref<engine::AudioClip> m_BattleBGM;

protected:
    void OnStarted() override;
};

}  // namespace Zestrun
