/*
 * Fetches a Java object on demand and forwards calls to it; when a fetch yields null, the next
 * Fetch tries again.
 */
#include "profile/services/advert/TarvoPluginObject.h"

#include <utility>

void TarvoPluginObject::Fetch() {
    if (m_Object->IsNull()) m_Object = engine::AndroidJavaClass(m_ClassName).CallStaticObject("instance");
}

engine::JavaValue TarvoPluginObject::Call(const char* method, std::vector<engine::JavaValue> args) const {
    if (m_Object->IsNull()) return engine::JavaNull{};
    return m_Object->Call(method, std::move(args));
}
