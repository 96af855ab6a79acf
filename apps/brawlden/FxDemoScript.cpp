/*
 * Plays a timed script against an effect, its trap and the battle sounds, and logs what they do.
 * OnCreated fixes the clock's origin and hooks the programme action trace; OnLateFrame then logs
 * new audio records, updates the loop count and runs the steps that are due. The trace callback
 * and the frame both go through TellRecords, which shares one position in the recorder's list, so
 * sounds and actions come out in call order.
 */
#include "FxDemoScript.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "campaign/config/GameConfigManager.h"
#include "combat/stage/TrapArea.h"
#include "combat/stage/TrapVictim.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "fx/arena/ProgrammeCore.h"
#include "fx/battle/BattleAudioController.h"
#include "fx/unit/ParticleProgramme.h"

BD_REGISTER_TYPE(FxDemoScript)

void FxDemoScript::Reflect(engine::TypeBuilder<FxDemoScript>& type) {
    type.Base<engine::Component>()
        .Field("m_Effect", &FxDemoScript::m_Effect)
        .Field("m_Trap", &FxDemoScript::m_Trap)
        .Field("m_Battle", &FxDemoScript::m_Battle)
        .Field("m_Music", &FxDemoScript::m_Music)
        .Field("m_SoundManager", &FxDemoScript::m_SoundManager);
}

namespace {

std::string Number(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The scripted steps: game time and what is done then.
struct Step {
    double at;
    void (*act)(FxDemoScript&);
};

void Sfx(bool on) { GameConfigManager::I()->EnableSFX->Value(on); }
void Bgm(bool on) { GameConfigManager::I()->EnableBGM->Value(on); }

}  // namespace

void FxDemoScript::OnCreated() {
    m_Origin = engine::Time::timeAsDouble();
    // Every action is told after the sounds recorded before it, so the lines keep call order.
    programme_core::SetActionTrace([this](const engine::Component& programme, int action) {
        TellRecords();
        // A value outside the list (which does nothing) is told as its number.
        const std::string name = action >= 0 && action < static_cast<int>(std::size(programme_core::kActionNames))
                                     ? programme_core::kActionNames[action]
                                     : std::to_string(action);
        engine::Log::Info("fx: " + programme.gameObject()->GetName() + " action " + name + " at " +
                          Number("%.2f", Since(engine::Time::timeAsDouble())));
    });
}

// The trace callback captures this, so it has to be cleared before the component goes away.
void FxDemoScript::OnDestroyed() { programme_core::SetActionTrace({}); }

void FxDemoScript::OnStarted() {
    if (m_Battle) m_Battle->PlayMusic(m_Music.Get(), true);
    // Takes the present start as the baseline, so that the first CountLoops does not take the
    // initial start for a restart.
    if (m_Effect) m_LastStart = m_Effect->startTime;
}

void FxDemoScript::TellRecords() {
    const auto& records = engine::AudioRecorder::records();
    // m_Told keeps its place between calls and relies on the recorder only appending. The continue
    // for a Seek still advances it, so the seek is passed over and not logged twice.
    for (; m_Told < records.size(); ++m_Told) {
        const engine::AudioRecord& r = records[m_Told];
        std::string line = "audio: ";
        switch (r.call) {
        case engine::AudioCall::SetFloat: line += "mixer " + r.clip + " " + Number("%.2f", r.volume); break;
        case engine::AudioCall::Seek: continue;  // told with its play
        default: {
            const char* what = r.call == engine::AudioCall::Play ? "play" : r.call == engine::AudioCall::Stop ? "stop" : "oneshot";
            line += r.source + " " + what + " " + (r.clip.empty() ? "-" : r.clip) + " vol " + Number("%g", r.volume) +
                    " at " + Number("%.2f", Since(r.time));
            // A seek belongs to the play just before it only if source and frame both match. The
            // bounds test comes first because the play may be the last record so far.
            const bool seekNext = m_Told + 1 < records.size() && records[m_Told + 1].call == engine::AudioCall::Seek &&
                                  records[m_Told + 1].source == r.source && records[m_Told + 1].frame == r.frame;
            if (r.call == engine::AudioCall::Play && seekNext) line += " time " + Number("%.2f", records[m_Told + 1].position);
            break;
        }
        }
        engine::Log::Info(line);
    }
}

// A restart moves the effect's start forward; a warp moves it back.
void FxDemoScript::CountLoops() {
    // Compares once per frame. If startTime goes from 2 to 5, a loop is counted; if a warp takes
    // it from 5 to 4, only the baseline moves, so the next restart is measured from 4.
    if (!m_Effect) return;
    if (m_Effect->startTime > m_LastStart) ++m_Loops;
    m_LastStart = m_Effect->startTime;
}

void FxDemoScript::OnLateFrame() {
    // Must stay sorted by time: the loop below stops at the first step that is not due yet.
    static const Step kSteps[] = {
        {2.0, [](FxDemoScript&) { Sfx(false); }},
        {3.0, [](FxDemoScript& s) { if (s.m_Trap) s.m_Trap->unfreezePrison(); }},
        {4.5, [](FxDemoScript&) { Sfx(true); }},
        {5.0, [](FxDemoScript&) { Bgm(false); }},
        {5.5, [](FxDemoScript&) { Bgm(true); }},
        {6.0, [](FxDemoScript& s) { if (s.m_SoundManager) engine::Instantiate(s.m_SoundManager.Get()); }},
        {7.5, [](FxDemoScript& s) { engine::Log::Info("fx: timeline loops " + std::to_string(s.m_Loops)); }},
    };
    TellRecords();
    CountLoops();
    const double now = Since(engine::Time::timeAsDouble());
    // A long frame catches up on several steps in order: going from 4.9 to 5.6 runs both the 5.0
    // and the 5.5 step. The small tolerance lets a clock that falls just short of a step's time
    // through rounding still count.
    while (m_Step < static_cast<int>(std::size(kSteps)) && now + 1e-9 >= kSteps[m_Step].at) {
        kSteps[m_Step++].act(*this);
        // Logs the sounds a step caused before the next step runs, which keeps them apart when two
        // steps share a frame.
        TellRecords();
    }
}
