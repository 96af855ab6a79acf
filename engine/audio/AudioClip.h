#pragma once
// engine::AudioClip — a sound's name and length. No samples are kept: no
// sound is played, and game code reads only how long a clip runs. Content
// rule (a load error at the field): the length is finite and not negative.

#include "engine/content/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
    BD_REFLECT_OBJECT(AudioClip)
public:
    AudioClip() = default;
    explicit AudioClip(float lengthSeconds) : m_Length(lengthSeconds) {}

    float length() const { return m_Length; }

    void SettleContent(std::vector<AssetProblem>& problems) override;

    float m_Length = 0;  // playing time in seconds at pitch 1
};

}  // namespace engine
