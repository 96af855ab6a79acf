#pragma once
// engine::AudioMixer — a mixer asset: named float parameters exposed for game
// code (volumes in decibels). No sound is mixed; the mixer keeps each value
// and AudioRecorder keeps every change with its game time.
// engine::AudioMixerGroup — one output group of a mixer; an AudioSource
// routed to it reaches the mixer through outputAudioMixerGroup.
//
// SetFloat/GetFloat on a name the mixer does not expose answer false and
// leave everything as it was; the first such call for a name logs a warning,
// later ones stay quiet (a per-frame caller cannot flood the log).

#include <set>
#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/core/object/Ref.h"

namespace engine {

struct AudioMixerParameter {
    BD_REFLECT_RECORD(AudioMixerParameter)
    std::string name;  // the exposed name game code sets
    float value = 0;   // its current value
};

class AudioMixer : public Asset {
    BD_REFLECT_OBJECT(AudioMixer)
public:
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value);

    void SettleContent(std::vector<AssetProblem>& problems) override;

    std::vector<AudioMixerParameter> m_ExposedParameters;  // unique names

private:
    AudioMixerParameter* Find(const std::string& name);
    std::set<std::string> m_WarnedNames;  // unknown names already warned about
};

class AudioMixerGroup : public Asset {
    BD_REFLECT_OBJECT(AudioMixerGroup)
public:
    AudioMixer* audioMixer() const { return m_AudioMixer.Get(); }
    Ref<AudioMixer> m_AudioMixer;  // the mixer this group belongs to
};

}  // namespace engine
