#pragma once
// UIMainSceneBase — what others need of the main menu scene's root: whether
// the menu is ready for the player (the start-up cover is gone and nothing
// is displayed over it). The tutorials and the walk reporter wait for it;
// the root itself (music, start-up popups, the back key) belongs to the
// main menu and derives from this base.

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class UIMainSceneBase : public engine::Component {
    BD_REFLECT_OBJECT(UIMainSceneBase)
public:
    virtual bool IsReady() const = 0;

    // The main menu root of the loaded scene: the last one created, or none
    // once it is gone.
    static UIMainSceneBase* Current();

    void OnDestroyed() override;

protected:
    // Makes this the current root.
    void Register();

private:
    static engine::Static<engine::Ref<UIMainSceneBase>> s_Current;
};
