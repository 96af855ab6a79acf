#pragma once
// engine::AudioRecorder — what was played, for tests and the runner: every
// AudioSource Play, PlayOneShot, Stop and seek, and every AudioMixer
// parameter change, in call order, with the frame, the game time, the volume
// and whether the source loops. Cleared with each Application.
//
// A mixer change is recorded with the mixer's name as `source`, the
// parameter's name as `clip` and the new value in `volume`. A seek carries
// the new play position in `position`; a Play started with a delay carries
// the delay as a negative `position`.

#include <string>
#include <vector>

namespace engine {

enum class AudioCall : int { Play = 0, PlayOneShot = 1, Stop = 2, Seek = 3, SetFloat = 4 };

struct AudioRecord {
    AudioCall call = AudioCall::Play;  // which call
    std::string source;                // the source object's path
    std::string clip;                  // the clip's name ("" when none)
    float time = 0;                    // game time of the call
    float volume = 0;                  // source volume (× the one-shot's scale)
    bool loop = false;                 // the source loops its clip (never for a one-shot)
    float position = 0;                // Seek: seconds into the clip; Play: minus its delay
    int frame = 0;                     // Time::frameCount() of the call, stamped by Record

    bool oneShot() const { return call == AudioCall::PlayOneShot; }
};

class AudioRecorder {
public:
    static const std::vector<AudioRecord>& records();
    // Keeps a record, stamped with the current frame.
    static void Record(AudioRecord record);
    static void Clear();
    // "Play Hit /Walker 1.50 v0.80": one line per record, for dumps.
    static std::string Describe(const AudioRecord& r);
};

}  // namespace engine
