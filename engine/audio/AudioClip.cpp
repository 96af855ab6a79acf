/*
 * Registers the clip as a reflected asset with one content field, its length, and reports a
 * problem when that is NaN, infinite or negative.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

BD_REGISTER_TYPE(engine::AudioClip)

namespace engine {

void AudioClip::Reflect(TypeBuilder<AudioClip>& type) {
    type.Base<Asset>().Field("m_Length", &AudioClip::m_Length);
}

void AudioClip::SettleContent(std::vector<AssetProblem>& problems) {
    if (!std::isfinite(m_Length) || m_Length < 0)
        problems.push_back({"/m_Length", "a clip's length is a finite number of seconds, zero or more"});
}

}  // namespace engine
