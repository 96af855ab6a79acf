/*
 * Runs one routine that exercises counted references, copying, a cache of copies and bundle
 * loading, logging the state after each stage. Take acquires a reference and reports through a
 * flag whether it can be used. Those flags decide later which copies are made and which references
 * are freed, so each free matches a take that succeeded. The copies and the cache are destroyed
 * before the references behind them are given back.
 */
#include "AssetsDemo.h"

#include <string>

#include "assets/arena/GameObjectCache.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(AssetsDemo)

void AssetsDemo::Reflect(engine::TypeBuilder<AssetsDemo>& type) {
    type.Base<engine::Component>()
        .Field("m_Unit", &AssetsDemo::m_Unit)
        .Field("m_BundledModel", &AssetsDemo::m_BundledModel);
}

void AssetsDemo::OnStarted() { StartRoutine(Run()); }

void AssetsDemo::Report(const char* label, DynLoadedRes* ref) {
    auto vars = ref->getLoadVars();
    engine::Log::Info(std::string("assets: ") + label + ": step " + std::to_string(vars->loadResStep) + ", count " +
                      std::to_string(vars->loadRefCount));
}

// The result goes out through a pointer because the caller gets a routine back, not a value. The
// flag must outlive the routine, which holds here since Run waits for each Take with its flags in
// its own frame.
engine::Routine AssetsDemo::Take(DynLoadedRes* ref, bool* ok) {
    *ok = false;
    if (ref->isLoadResInProgress()) {
        engine::Log::Error("assets: " + ref->GetName() + " is loading for someone else");
        co_return;
    }
    if (ref->isLoadResFinish()) {
        // A finished load is joined by raising the count alone. A failed one adds no count, so its
        // holder has nothing to free.
        if (ref->isLoadResSuccess()) ref->addLoadResRefCount();
    } else {
        co_yield ref->loadRes();
    }
    *ok = ref->isLoadResSuccess();
}

engine::Routine AssetsDemo::Run() {
    DynLoadedTransform* unit = m_Unit.Get();
    DynLoadedAnimation* model = m_BundledModel.Get();
    if (!unit || !model) {
        engine::Log::Error("assets: the demo needs both references");
        co_return;
    }
    // Two holders of one unit reference: one load, two counts.
    bool first = false, second = false;
    co_yield Take(unit, &first);
    Report("unit after the first holder", unit);
    // Starts only after the first Take has ended, so it finds the load finished and joins it. Run
    // side by side, it would meet the load in progress and give up.
    co_yield Take(unit, &second);
    Report("unit after the second holder", unit);
    if (first) {
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* copy = engine::Instantiate(unit->getResLoaded()->gameObject(), transform());
            m_Copies.emplace_back(copy);
            engine::Log::Info("assets: placed " + copy->GetName() + " with " + std::to_string(copy->transform()->childCount()) +
                              " parts");
        }
    }

    // A pool of copies: takes reuse what was returned before this frame.
    if (first) {
        auto* pool = engine::GameObject::Create("WalkerPool", transform())
                         ->AddComponent<Zestrun::GameObjectCache<engine::Transform>>();
        engine::Transform* prefab = unit->getResLoaded();
        std::vector<engine::Transform*> taken;
        // All three are taken before any is returned, so none of them can be a reuse of another.
        for (int i = 0; i < 3; ++i) taken.push_back(pool->CreateFromCache(prefab));
        for (engine::Transform* t : taken) pool->ReturnToCache(t);
        engine::Log::Info("assets: pool took 3 new copies, stock " + std::to_string(pool->m_TotalCachedCount));
        co_yield nullptr;  // a copy returned in this frame is not taken again in it
        engine::Transform* again = pool->CreateFromCache(prefab);
        // Says yes only when the cache hands out the copy returned last; either of the other two
        // would print no.
        engine::Log::Info(std::string("assets: pool reused a copy: ") + (again == taken.back() ? "yes" : "no") +
                          ", stock " + std::to_string(pool->m_TotalCachedCount));
        pool->ReturnToCache(again);
        engine::Log::Info("assets: pool stock " + std::to_string(pool->m_TotalCachedCount));
        m_Pool = pool->gameObject();
    }

    // The bundled model: the bundle stays open while the reference is held.
    bool bundled = false;
    co_yield Take(model, &bundled);
    Report("bundled model", model);
    if (bundled) {
        engine::Log::Info("assets: open bundles " + std::to_string(engine::AssetBundle::GetAllLoadedAssetBundles().size()));
        engine::GameObject* copy = engine::Instantiate(model->getResLoaded()->gameObject(), transform());
        m_Copies.emplace_back(copy);
        engine::Log::Info("assets: placed " + copy->GetName());
    }
    co_yield nullptr;

    // Every holder gives its reference back.
    for (auto& c : m_Copies)
        if (c) engine::Object::Destroy(c.Get());
    if (m_Pool) engine::Object::Destroy(m_Pool.Get());  // with every parked copy
    // The two holders free separately, so the log shows the count after each step.
    if (second) unit->freeRes();
    Report("unit after one free", unit);
    if (first) unit->freeRes();
    Report("unit after both frees", unit);
    if (bundled) model->freeRes();
    Report("bundled model after its free", model);
    engine::Log::Info("assets: open bundles " + std::to_string(engine::AssetBundle::GetAllLoadedAssetBundles().size()));
    // A frame passes between the destroys and frees above and the sweep for unused assets.
    co_yield nullptr;
    auto unload = engine::Resources::UnloadUnusedAssets();
    co_yield unload;
    engine::Log::Info("assets: done, " + std::to_string(engine::Resources::LoadedAssetCount()) + " assets loaded");
}
