#pragma once
// ResourcesLoadedInline<T> — a resources-loaded reference to an asset of
// kind T, with the direct content object (resRef).

#include <string>

#include "assets/campaign/ResourcesLoadedInlineRes.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Ref.h"

template <class T>
class ResourcesLoadedInline : public ResourcesLoadedInlineRes {
public:
    engine::Ref<T> resRef;  // the object set directly in content, or none

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override {
        if (object && !dynamic_cast<T*>(object))
            throw InvalidCastException("a " + engine::TypeOf<T>()->FullName() + " reference cannot hold '" +
                                       object->GetName() + "'");
        resRef = dynamic_cast<T*>(object);
    }
    const engine::Type* resType() const override { return engine::TypeOf<T>(); }

    // resRef; else none for an empty path; else the asset loaded as T (the
    // first use of the path records its outcome). Logs nothing.
    T* getResLoaded() {
        return static_cast<T*>(engine::TypeOf<T>()->FromObject(GetResLoadedAs(engine::TypeOf<T>())));
    }
};
