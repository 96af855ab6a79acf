#pragma once
// UILosingPanel — the bookkeeping part of a campaign battle's lose screen:
// the first time the scene shows it, it records the lost stage with the
// analytics service and the publisher's log. In a friend challenge it
// hides itself (that challenge shows its own results) and still records.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class UILosingPanel : public engine::Component {
    BD_REFLECT_OBJECT(UILosingPanel)
public:
    void OnStarted() override;
};
