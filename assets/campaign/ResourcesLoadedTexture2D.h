#pragma once
// ResourcesLoadedTexture2D — the component form of a texture reference.

#include "assets/campaign/ResourcesLoadedRes.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"

class ResourcesLoadedTexture2D : public ResourcesLoadedRes {
    BD_REFLECT_OBJECT(ResourcesLoadedTexture2D)
public:
    engine::Ref<engine::Texture2D> resRef;  // the texture set directly in content, or none

    engine::Object* resObjectRef() const override { return resRef.Get(); }
    void setResObjectRef(engine::Object* object) override;
    const engine::Type* resType() const override { return engine::TypeOf<engine::Texture2D>(); }
    // resRef; else, the component's record untried: tried now and the path
    // loaded as a texture; tried with success: loaded again; else none.
    engine::Texture2D* getResLoaded();
};
