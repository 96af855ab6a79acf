// Registrations of the typed resources-loaded references.
#include "assets/campaign/ResourcesLoadedInlineGameObject.h"
#include "assets/campaign/ResourcesLoadedInlineSprite.h"
#include "assets/campaign/ResourcesLoadedInlineTexture2DWithUVRect.h"

// The template that declares resRef has no registration of its own, so each concrete type names
// ResourcesLoadedInlineRes as its base and adds resRef itself.
BD_REGISTER_TYPE(ResourcesLoadedInlineGameObject)
BD_REGISTER_TYPE(ResourcesLoadedInlineSprite)
BD_REGISTER_TYPE(ResourcesLoadedInlineTexture2D)
BD_REGISTER_TYPE(ResourcesLoadedInlineTexture2DWithUVRect)

void ResourcesLoadedInlineGameObject::Reflect(engine::TypeBuilder<ResourcesLoadedInlineGameObject>& type) {
    using Self = ResourcesLoadedInlineGameObject;
    // Taking the address of an inherited member yields a pointer to member of the declaring base,
    // so the cast turns it into one of this class, as the builder expects.
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", static_cast<engine::Ref<engine::GameObject> Self::*>(&Self::resRef));
}

void ResourcesLoadedInlineSprite::Reflect(engine::TypeBuilder<ResourcesLoadedInlineSprite>& type) {
    using Self = ResourcesLoadedInlineSprite;
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", static_cast<engine::Ref<engine::Sprite> Self::*>(&Self::resRef));
}

void ResourcesLoadedInlineTexture2D::Reflect(engine::TypeBuilder<ResourcesLoadedInlineTexture2D>& type) {
    using Self = ResourcesLoadedInlineTexture2D;
    type.Base<ResourcesLoadedInlineRes>().Field("resRef", static_cast<engine::Ref<engine::Texture2D> Self::*>(&Self::resRef));
}

void ResourcesLoadedInlineTexture2DWithUVRect::Reflect(engine::TypeBuilder<ResourcesLoadedInlineTexture2DWithUVRect>& type) {
    // The base here is the registered texture reference, which already brings resRef; uvRect is
    // declared in this class and needs no cast.
    type.Base<ResourcesLoadedInlineTexture2D>().Field("uvRect", &ResourcesLoadedInlineTexture2DWithUVRect::uvRect);
}
