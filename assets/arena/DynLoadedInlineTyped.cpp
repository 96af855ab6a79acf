/*
 * Narrows a loaded object to the template object that a game-object reference stands for, and
 * gives reflection the fields of the typed inline references. An accepted object goes from
 * setResLoaded into the shared record, where getResLoaded reads it back. Reflection gets the
 * direct object and the UV rectangle but not the record, so loaded state is not among the
 * reflected fields.
 */
#include "assets/arena/DynLoadedInlineTyped.h"

namespace Zestrun {

bool DynLoadedInlineGameObject::setResLoaded(engine::Object* resDynLoaded, bool findChildren) {
    if (findChildren) return setResLoadedRecur(resDynLoaded);
    resDynLoaded = dynloaded::Live(resDynLoaded);
    engine::GameObject* go = dynamic_cast<engine::GameObject*>(resDynLoaded);
    if (!go)
        if (auto* c = dynamic_cast<engine::Component*>(resDynLoaded)) go = c->gameObject();
    // A live object that is neither a game object nor a component is refused and the record keeps
    // its old object. When Live gives null the test is passed, so the record is set to null and
    // the call returns true.
    if (resDynLoaded && !go) return false;
    getLoadVars().resLoaded.Set(go);
    return true;
}

namespace {

template <class C, class K>
void ReflectResRef(engine::TypeBuilder<C>& type) {
    // resRef is declared in a base of C, so &C::resRef has the base's member-pointer type; the
    // typed variable converts it to a member of C.
    engine::Ref<K> C::*resRef = &C::resRef;
    type.template Base<DynLoadedInlineRes>().Field("resRef", resRef);
}

}  // namespace

void DynLoadedInlineTransform::Reflect(engine::TypeBuilder<DynLoadedInlineTransform>& type) {
    ReflectResRef<DynLoadedInlineTransform, engine::Transform>(type);
}
void DynLoadedInlineGameObject::Reflect(engine::TypeBuilder<DynLoadedInlineGameObject>& type) {
    ReflectResRef<DynLoadedInlineGameObject, engine::GameObject>(type);
}
void DynLoadedInlineTextAsset::Reflect(engine::TypeBuilder<DynLoadedInlineTextAsset>& type) {
    ReflectResRef<DynLoadedInlineTextAsset, engine::TextAsset>(type);
}
void DynLoadedInlineTexture2D::Reflect(engine::TypeBuilder<DynLoadedInlineTexture2D>& type) {
    ReflectResRef<DynLoadedInlineTexture2D, engine::Texture2D>(type);
}
void DynLoadedInlineTexture2DWithUVRect::Reflect(engine::TypeBuilder<DynLoadedInlineTexture2DWithUVRect>& type) {
    type.Base<DynLoadedInlineTexture2D>().Field("uvRect", &DynLoadedInlineTexture2DWithUVRect::uvRect);
}

}  // namespace Zestrun

BD_REGISTER_TYPE(Zestrun::DynLoadedInlineTransform)
BD_REGISTER_TYPE(Zestrun::DynLoadedInlineGameObject)
BD_REGISTER_TYPE(Zestrun::DynLoadedInlineTextAsset)
BD_REGISTER_TYPE(Zestrun::DynLoadedInlineTexture2D)
BD_REGISTER_TYPE(Zestrun::DynLoadedInlineTexture2DWithUVRect)
