#pragma once
// Zestrun::GameObjectCache<T> — a pool of template copies for objects the
// arena makes and discards at a high rate (bullets, effects). T is the
// component by which copies are handled.
//
// Rules it keeps:
// - Returned copies wait inactive under the pool's object, grouped by the
//   template's object name (copies keep that name exactly so they find
//   their group), the oldest return first in each list.
// - A take gives the most recently returned copy that was not returned in
//   this frame; none gives a new copy. Takes and returns work near the end
//   of a list and make no objects.
// - Every 10 s of game time (a paused game does not count), when the pool
//   holds more than SleepCachedCount copies, each group destroys as many of
//   its oldest copies as its lowest stock during the period.
// - A disabled or inactive pool makes a new copy for every take and
//   destroys every returned copy; a copy whose name matches no group is
//   destroyed.
// - The platform's "force a full collection" after a trim is a no-op here:
//   copies are freed at the end of the frame they are destroyed in.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"

namespace Zestrun {

template <class T>
class GameObjectCache : public engine::Component {
    BD_REFLECT_OBJECT(GameObjectCache)
public:
    static constexpr float ResetPeriod = 10.0f;                             // seconds of game time per period
    static constexpr engine::HideFlags CachedHideFlag = engine::HideFlags::None;  // flags of parked copies

    // The total above which the periodic trim runs; one value per T, 20 by
    // default (and at each Application's start).
    static inline engine::Static<int32_t> SleepCachedCount{20};
    static void SetSleepCachedCount(int32_t count) { SleepCachedCount = count; }

    class ReuseGroup {
    public:
        std::string m_PrefabKey;              // the template name
        std::vector<engine::Ref<T>> m_Cached; // parked copies, the oldest return first
        int32_t m_LowestStock = 0;            // fewest parked in the current period
        int32_t m_HighestStock = 0;           // most parked in the current period; nothing decides on it
        int32_t m_FreshReturnCount = 0;       // returns in frame m_FreshReturnFrame
        int32_t m_FreshReturnFrame = -1;      // frame of those returns

        // Copies returned in the current frame (the last entries of m_Cached).
        int32_t FreshReturnCount() const {
            return m_FreshReturnFrame == engine::Time::frameCount() ? m_FreshReturnCount : 0;
        }
        void SetFreshReturnCount(int32_t value) {
            m_FreshReturnCount = value;
            m_FreshReturnFrame = engine::Time::frameCount();
        }
        int32_t Count() const { return static_cast<int32_t>(m_Cached.size()); }
    };

    int32_t m_TotalCachedCount = 0;                     // copies parked in all groups
    float m_ResetCountDown = 0;                         // game time since the period began
    std::map<std::string, ReuseGroup> m_CachedGroupMap; // template name -> group

    // A parked copy of the template, or a new one.
    T* CreateFromCache(T* prefab) {
        if (!prefab || !prefab->IsAlive()) return nullptr;
        engine::GameObject* prefabObject = prefab->gameObject();
        if (isActiveAndEnabled()) {
            auto [it, made] = m_CachedGroupMap.try_emplace(prefabObject->GetName());
            ReuseGroup& group = it->second;
            if (made) group.m_PrefabKey = prefabObject->GetName();
            for (;;) {
                const int32_t n = group.Count();
                const int32_t fresh = group.FreshReturnCount();
                if (fresh >= n) break;
                const int32_t index = n - fresh - 1;
                T* copy = group.m_Cached[static_cast<size_t>(index)].Get();
                group.m_Cached.erase(group.m_Cached.begin() + index);
                --m_TotalCachedCount;
                // The period's lowest stock follows the list, also past copies
                // destroyed by someone else while parked, so the trim stays inside it.
                if (group.Count() < group.m_LowestStock) group.m_LowestStock = group.Count();
                if (!copy) continue;
                engine::GameObject* go = copy->gameObject();
                go->hideFlags &= ~engine::HideFlags::HideInHierarchy;
                go->transform()->SetParent(nullptr);
                go->SetActive(prefabObject->activeSelf());
                return copy;
            }
        }
        T* copy = engine::Instantiate(prefab);
        if (copy) copy->gameObject()->SetName(prefabObject->GetName());
        return copy;
    }

    // Parks the copy, or destroys it.
    void ReturnToCache(T* copy) {
        if (!copy || !copy->IsAlive()) return;
        engine::GameObject* go = copy->gameObject();
        auto it = isActiveAndEnabled() ? m_CachedGroupMap.find(go->GetName()) : m_CachedGroupMap.end();
        if (it == m_CachedGroupMap.end()) {
            engine::Object::Destroy(go);
            return;
        }
        ReuseGroup& group = it->second;
        ++m_TotalCachedCount;
        group.m_Cached.emplace_back(copy);
        group.SetFreshReturnCount(group.FreshReturnCount() + 1);
        go->SetActive(false);
        go->hideFlags |= CachedHideFlag;
        go->transform()->SetParent(transform());
        if (group.Count() > group.m_HighestStock) group.m_HighestStock = group.Count();
    }

    void OnLateFrame() override {
        m_ResetCountDown += engine::Time::deltaTime();
        if (!(m_ResetCountDown > ResetPeriod)) return;
        if (m_TotalCachedCount > *SleepCachedCount) RemoveExtraCache();
        for (auto& [name, group] : m_CachedGroupMap) group.m_LowestStock = group.m_HighestStock = group.Count();
        m_ResetCountDown = 0;
    }

    // Destroys, in every group, as many of its oldest copies as its lowest
    // stock in the period.
    void RemoveExtraCache() {
        for (auto& [name, group] : m_CachedGroupMap) {
            const int32_t lowest = group.m_LowestStock;
            if (lowest < 1) continue;
            for (int32_t i = lowest - 1; i >= 0; --i)
                if (T* copy = group.m_Cached[static_cast<size_t>(i)].Get()) engine::Object::Destroy(copy->gameObject());
            m_TotalCachedCount -= lowest;
            group.m_Cached.erase(group.m_Cached.begin(), group.m_Cached.begin() + lowest);
        }
        // The platform's forced full collection has nothing to do here.
    }
};

template <class T>
void GameObjectCache<T>::Reflect(engine::TypeBuilder<GameObjectCache<T>>& type) {
    type.template Base<engine::Component>()
        .Field("m_TotalCachedCount", &GameObjectCache::m_TotalCachedCount)
        .Field("m_ResetCountDown", &GameObjectCache::m_ResetCountDown);
}

}  // namespace Zestrun
