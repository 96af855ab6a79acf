#pragma once
// FoundationReporter — the foundation demo's narrator: logs what the
// foundation's small components did, so a run of the demo scene shows them
// at work.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "foundation/components/SpeedMeter.h"

class FoundationReporter : public engine::Component {
    BD_REFLECT_OBJECT(FoundationReporter)
    engine::Ref<engine::UIText> m_Label;  // a label filled by LocalizedText
    std::string m_Word;                    // a word shown through the character translator
    engine::Ref<SpeedMeter> m_Meter;       // the meter whose speed is reported
    float m_SpeedReportTime = 2.0f;        // seconds after the start when the speed is reported

    void OnStarted() override;
    // Called by the monitor's destroy event in content.
    void ObjectGone();
    void ReportSpeed();
};
