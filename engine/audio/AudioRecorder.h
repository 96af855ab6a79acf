#pragma once
// engine::AudioRecorder — what was played, for tests and the runner: every
// AudioSource Play, PlayOneShot and Stop, in call order, with the game time
// and the volume. Cleared with each Application.

#include <string>
#include <vector>

namespace engine {

enum class AudioCall : int { Play = 0, PlayOneShot = 1, Stop = 2 };

struct AudioRecord {
    AudioCall call = AudioCall::Play;  // which call
    std::string source;                // the source object's path
    std::string clip;                  // the clip's name ("" when none)
    float time = 0;                    // game time of the call
    float volume = 0;                  // source volume (× the one-shot's scale)
};

class AudioRecorder {
public:
    static const std::vector<AudioRecord>& records();
    static void Record(AudioRecord record);
    static void Clear();
    // "Play Hit /Walker 1.50 v0.80": one line per record, for dumps.
    static std::string Describe(const AudioRecord& r);
};

}  // namespace engine
