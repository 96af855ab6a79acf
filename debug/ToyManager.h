#pragma once
// ToyManager — a sound manager stub: one instance kept across scene loads
// (the first wins; a second destroys its own object), whose playSound does
// nothing.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

enum class SoundEnum : int32_t { PopupSetting = 236 };
void Reflect(engine::EnumBuilder<SoundEnum>& e);

class ToyManager : public engine::Component {
    BD_REFLECT_OBJECT(ToyManager)
public:
    // The instance; an object "ToyManager" with the component is made when none lives.
    static ToyManager* Instance();
    void OnCreated() override;
    void OnDestroyed() override;
    void playSound(SoundEnum sound);
};
