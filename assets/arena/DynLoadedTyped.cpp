/*
 * Registers the concrete typed references and writes their Reflect bodies through one macro, so
 * each differs only in its class name and the kind its resRef holds.
 */
#include "assets/arena/DynLoadedTyped.h"

// The typed references register their direct object; the reference fields
// come with the base.
#define BD_ARENA_COMPONENT_REF(Class, Kind)                                                            \
    BD_REGISTER_TYPE(Zestrun::Class)                                                                   \
    void Zestrun::Class::Reflect(engine::TypeBuilder<Zestrun::Class>& type) {                          \
        engine::Ref<Kind> Zestrun::Class::*resRef = &Zestrun::Class::resRef;                           \
        type.Base<Zestrun::DynLoadedRes>().Field("resRef", resRef);                                    \
    }

// The component classes inherit resRef from ComponentRef, so the macro's typed local converts the
// base's member pointer to the listed class. Kind must equal that field's type or it does not
// compile.
BD_ARENA_COMPONENT_REF(DynLoadedAnimation, engine::Animation)
BD_ARENA_COMPONENT_REF(DynLoadedAnimator, engine::Animator)
BD_ARENA_COMPONENT_REF(DynLoadedRenderer, engine::Renderer)
BD_ARENA_COMPONENT_REF(DynLoadedSkinnedMeshRenderer, engine::SkinnedMeshRenderer)
BD_ARENA_COMPONENT_REF(DynLoadedTransform, engine::Transform)
BD_ARENA_COMPONENT_REF(DynLoadedTextAsset, engine::TextAsset)
