#pragma once
// Zestrun::HeldRef<T> — the loaded object of a shared load record: a Ref
// that also holds an asset (engine::ResourceHold), so a loaded record's
// asset survives Resources::UnloadUnusedAssets until the record is cleared.
// Templates and their components need no hold: they live with the
// Application.

#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/content/assets/Asset.h"
#include "engine/core/object/Ref.h"

namespace Zestrun {

template <class T>
class HeldRef {
public:
    T* Get() const { return m_Ref.Get(); }
    void Set(T* object) {
        m_Ref = object;
        if constexpr (std::is_base_of_v<engine::Asset, T> || std::is_same_v<T, engine::Object>) {
            engine::Object* asAsset = dynamic_cast<engine::Asset*>(static_cast<engine::Object*>(object));
            m_Hold = engine::ResourceHold(asAsset);
        }
    }

private:
    engine::Ref<T> m_Ref;        // the object taken in
    engine::ResourceHold m_Hold; // held while taken in, when it is an asset
};

}  // namespace Zestrun
