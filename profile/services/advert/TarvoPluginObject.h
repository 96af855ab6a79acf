#pragma once
// TarvoPluginObject — the plug-in object of one advert plug-in class,
// fetched once per run from the class's static "instance" by the bridge's
// first init (an error while fetching reaches init's caller and leaves it
// none). While it is none every call does nothing and answers null.

#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Static.h"

class TarvoPluginObject {
public:
    explicit TarvoPluginObject(const char* className) : m_ClassName(className) {}

    void Fetch();
    engine::JavaValue Call(const char* method, std::vector<engine::JavaValue> args = {}) const;
    bool Has() const { return !m_Object->IsNull(); }
    const char* ClassName() const { return m_ClassName; }

private:
    const char* m_ClassName;
    engine::Static<engine::AndroidJavaObject> m_Object;  // none until fetched; one per Application
};
