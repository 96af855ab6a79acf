/*
 * Keeps named float values for game code. SetFloat and GetFloat both go through Find, the one
 * place that searches the list and warns, so they treat an unknown name alike. A successful set
 * also leaves a record; a read does not. SettleContent checks that the names Find compares are
 * usable.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(engine::AudioMixerParameter)
BD_REGISTER_TYPE(engine::AudioMixer)
BD_REGISTER_TYPE(engine::AudioMixerGroup)

namespace engine {

void AudioMixerParameter::Reflect(TypeBuilder<AudioMixerParameter>& type) {
    type.Field("name", &AudioMixerParameter::name).Field("value", &AudioMixerParameter::value);
}

void AudioMixer::Reflect(TypeBuilder<AudioMixer>& type) {
    type.Base<Asset>().Field("m_ExposedParameters", &AudioMixer::m_ExposedParameters);
}

void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& type) {
    type.Base<Asset>().Field("m_AudioMixer", &AudioMixerGroup::m_AudioMixer);
}

// The result points into m_ExposedParameters, so it holds only until that vector next changes
// size.
AudioMixerParameter* AudioMixer::Find(const std::string& name) {
    for (AudioMixerParameter& p : m_ExposedParameters)
        if (p.name == name) return &p;
    // insert gives second as true only when the name was not in the set yet, so testing and
    // remembering are one step.
    if (m_WarnedNames.insert(name).second)
        Log::Warning("audio mixer " + GetName() + " exposes no parameter " + name);
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    AudioMixerParameter* p = Find(name);
    if (!p) return false;
    p->value = value;
    AudioRecorder::Record({AudioCall::SetFloat, GetName(), name, Time::time(), value});
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) {
    const AudioMixerParameter* p = Find(name);
    if (!p) return false;
    value = p->value;
    return true;
}

void AudioMixer::SettleContent(std::vector<AssetProblem>& problems) {
    std::set<std::string> seen;
    // An empty name is reported without entering seen; of the names A, B, A only index 2 is
    // reported.
    for (size_t i = 0; i < m_ExposedParameters.size(); ++i)
        if (m_ExposedParameters[i].name.empty() || !seen.insert(m_ExposedParameters[i].name).second)
            problems.push_back({"/m_ExposedParameters/" + std::to_string(i) + "/name",
                                "an exposed parameter has a name of its own, not empty and not repeated"});
}

}  // namespace engine
