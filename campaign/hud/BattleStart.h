#pragma once
// BattleStart — the older sprite-based 3-2-1 start countdown on a texture
// widget with a legacy animation: 3, 2 and 1 a game second each
// ("countDownSec"), then the start picture ("battleStart") with its sound
// when a source is set and the build's sound effects are on. No battle code
// starts it.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class AudioSource;
}

class BattleStart : public engine::Component {
    BD_REFLECT_OBJECT(BattleStart)
public:
    static constexpr float STEP_SECONDS = 1.0f;  // game seconds per number

    engine::Ref<engine::AudioSource> audioSource;           // plays the start sound
    engine::Ref<engine::AudioClip> audioClip;               // the start sound
    std::vector<engine::Ref<engine::Texture2D>> textureList;  // 1, 2, 3, then the start picture

    // Stores the source and the clip and starts the countdown.
    void playAnim(engine::AudioSource* source, engine::AudioClip* clip);
    void onSecond3();
    void onSecond2();
    void onSecond1();
    void onStartBattle();
    void playCountDownAnim();

private:
    engine::Routine CountDown();
    void ShowTexture(size_t index);
    void PlayState(const char* name);
};
