#pragma once
// PlatformDemo — drives the device plug-ins and the analytics fronts over
// the platform stand-ins the runner installs, and says what each did:
// the device id fetched once, a clipboard copy (on the UI thread) with its
// toast and read-back, the installed-app check, and one report through each
// analytics front as the journal recorded it. Lines name classes, methods,
// event ids and parameter keys, never the device id or the copied text.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "ui/popups/PopupPanel.h"

class PlatformDemo : public engine::Component {
    BD_REFLECT_OBJECT(PlatformDemo)
public:
    engine::Ref<PopupPanel> m_Hub;  // the scene's popup hub (it shows the toast)

protected:
    void OnStarted() override;

private:
    engine::Routine Play();
};
