#pragma once
// CampMain — the camp's start-up component: makes sure the live text
// table exists, the way TextResLang does.
//
// When created it takes the object "textResI" when that holds a
// LanguageString, else it makes a copy of its template `textRes`, names it
// "textResI" and keeps it across scene loads. Its class-wide
// `textResInstance` is its own, apart from TextResLang's.

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/text/LanguageString.h"

class CampMain : public engine::Component {
    BD_REFLECT_OBJECT(CampMain)
public:
    engine::Ref<LanguageString> textRes;  // template of the text table

    inline static engine::Static<engine::Ref<LanguageString>> textResInstance;  // the table found or made

    void OnCreated() override;
};
