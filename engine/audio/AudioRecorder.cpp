/*
 * Keeps one growing list of records behind static functions. Record overwrites whatever frame the
 * caller passed with the current one and stores the other fields as given.
 */
#include "engine/audio/AudioRecorder.h"

#include <cstdio>

#include "engine/core/app/Static.h"
#include "engine/core/time/Time.h"

namespace engine {

namespace {
Static<std::vector<AudioRecord>> s_Records;  // this Application's calls
}  // namespace

const std::vector<AudioRecord>& AudioRecorder::records() { return *s_Records; }
void AudioRecorder::Record(AudioRecord record) {
    record.frame = Time::frameCount();
    s_Records->push_back(std::move(record));
}
void AudioRecorder::Clear() { s_Records->clear(); }

std::string AudioRecorder::Describe(const AudioRecord& r) {
    // Indexed by the value of AudioCall, so the names must stay in the enum's order: Stop is 2 and
    // picks the third.
    static const char* const kNames[] = {"Play", "PlayOneShot", "Stop", "Seek", "SetFloat"};
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %.2f v%.2f", r.time, r.volume);
    return std::string(kNames[static_cast<int>(r.call)]) + " " + (r.clip.empty() ? "-" : r.clip) + " " + r.source + numbers;
}

}  // namespace engine
