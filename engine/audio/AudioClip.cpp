#include "engine/audio/AudioClip.h"

BD_REGISTER_TYPE(engine::AudioClip)

namespace engine {

void AudioClip::Reflect(TypeBuilder<AudioClip>& type) {
    type.Base<Asset>().Field("m_Length", &AudioClip::m_Length);
}

}  // namespace engine
