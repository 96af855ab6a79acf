/*
 * Logs what a few small components did in the demo. The label and the translated word are logged
 * at the start, the meter's speed after a delay, and the destroyed object whenever ObjectGone is
 * called.
 */
#include "FoundationReporter.h"

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "foundation/text/GameLangTranslator.h"
#include "foundation/text/NumberText.h"

BD_REGISTER_TYPE(FoundationReporter)

void FoundationReporter::Reflect(engine::TypeBuilder<FoundationReporter>& type) {
    type.Base<engine::Component>()
        .Field("m_Label", &FoundationReporter::m_Label)
        .Field("m_Word", &FoundationReporter::m_Word)
        .Field("m_Meter", &FoundationReporter::m_Meter)
        .Field("m_SpeedReportTime", &FoundationReporter::m_SpeedReportTime)
        .Method("ObjectGone", &FoundationReporter::ObjectGone)
        .Method("ReportSpeed", &FoundationReporter::ReportSpeed);
}

// A missing label is skipped, and a word without a translation is logged as an empty string.
void FoundationReporter::OnStarted() {
    if (const engine::UIText* label = m_Label.Get())
        engine::Log::Info("demo: localized label reads \"" + label->text() + "\"");
    engine::Log::Info("demo: translator turns \"" + m_Word + "\" into \"" +
                      GameLangTranslator::translate(engine::Text(m_Word)).value_or("") + "\"");
    // The call goes by name, so this string must match the method name registered in Reflect.
    Invoke("ReportSpeed", m_SpeedReportTime);
}

void FoundationReporter::ObjectGone() {
    engine::Log::Info("demo: state monitor reports its AutoDestroy object destroyed at " +
                      NumberText::FormatFixed(engine::Time::time(), 2) + " s");
}

void FoundationReporter::ReportSpeed() {
    // The meter is looked up only now, after the delay; if it is gone, nothing is logged.
    if (const SpeedMeter* meter = m_Meter.Get())
        engine::Log::Info("demo: speed meter reads " + NumberText::FormatFixed(meter->speed1, 2) + " units/s");
}
