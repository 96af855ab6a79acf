/*
 * Fills the class-wide text table reference when the component is created, trying an existing
 * scene object before copying the template; once the reference is set, later creations leave it
 * alone.
 */
#include "foundation/text/CampMain.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(CampMain)

void CampMain::Reflect(engine::TypeBuilder<CampMain>& type) {
    type.Base<engine::Component>().Field("textRes", &CampMain::textRes);
}

void CampMain::OnCreated() {
    if (*textResInstance) return;
    if (engine::GameObject* object = engine::GameObject::Find("textResI")) {
        if (LanguageString* found = object->GetComponent<LanguageString>()) {
            *textResInstance = engine::Ref<LanguageString>(found);
            return;
        }
    }
    LanguageString* copy = engine::Instantiate(textRes.Get());  // null (logged) without a template
    if (!copy) return;
    // This is the name looked up above, so a later search can find the copy.
    copy->gameObject()->SetName("textResI");
    engine::GameObject::DontDestroyOnLoad(copy->gameObject());
    *textResInstance = engine::Ref<LanguageString>(copy);
}
