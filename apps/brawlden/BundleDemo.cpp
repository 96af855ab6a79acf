/*
 * Walks through bundle loading in one routine that OnStarted starts and that ends by quitting the
 * application. Each stage waits for its load, logs a result or an error and goes on to the next,
 * so a failed load does not stop the run. The robot reference lives in the component and not in
 * the routine, which keeps it held until OnDestroyed frees it.
 */
#include "apps/brawlden/BundleDemo.h"

#include "assets/bundles/AssetBundleManagerSingleton.h"
#include "engine/content/Instantiate.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(BundleDemo)

void BundleDemo::Reflect(engine::TypeBuilder<BundleDemo>& type) { type.Base<engine::Component>(); }

namespace {

using Mgr = Zestrun::AssetBundleManagerSingleton;
using LoadState = Zestrun::AssetBundleManager::LoadState;

const char* StateName(LoadState s) {
    switch (s) {
        case LoadState::INIT: return "INIT";
        case LoadState::LOADING: return "LOADING";
        case LoadState::FAIL: return "FAIL";
        case LoadState::SUCCESS: return "SUCCESS";
    }
    return "?";
}

}  // namespace

void BundleDemo::OnStarted() { StartRoutine(Run()); }

void BundleDemo::OnDestroyed() {
    // Null when the run ended before the routine reached the robot. The resource is freed while
    // the reference object still exists.
    if (m_Robot) m_Robot->freeRes();
    m_Robot.reset();
}

engine::Routine BundleDemo::Run() {
    engine::Log::Info("bundles: prefix " + (Mgr::instance() && !Mgr::instance()->wwwUrlPrefixes.empty()
                                                ? Mgr::instance()->wwwUrlPrefixes[0]
                                                : std::string("(none)")));
    const engine::Wait tables = Mgr::LoadAllFileInfoTable();
    // A wait of kind None means there is nothing to wait for, so the routine carries on in the
    // same frame; the bundle load below is treated alike.
    if (tables.kind != engine::Wait::Kind::None) co_yield tables;
    engine::Log::Info(std::string("bundles: file-info tables ") + StateName(Mgr::GetFileInfoTableStatus()));

    // The enclosed table bundle: decrypted and checked, then read.
    const engine::Wait table = Mgr::LoadAssetBundle("staticdata");
    if (table.kind != engine::Wait::Kind::None) co_yield table;
    if (auto* bundle = Mgr::GetLoadedResult("staticdata")) {
        if (auto* robots = bundle->LoadAsset<engine::TextAsset>("robots")) {
            const std::string_view text = robots->text();
            // Without a line end find gives npos, and substr then returns the whole text.
            engine::Log::Info("bundles: staticdata/robots.csv first line: " + std::string(text.substr(0, text.find('\n'))));
        }
    } else {
        engine::Log::Error("bundles: staticdata: " + Mgr::GetLoadError("staticdata").value_or(""));
    }

    // The robot template, found through the asset path table, with the
    // bundle it depends on.
    m_Robot = std::make_unique<Zestrun::DynLoadedInlineGameObject>();
    m_Robot->assetPath = "Assets/Bundled/Units/Robot.json";
    {
        // The inner routine is stepped by hand and each of its waits is passed on as this
        // routine's own. The result is looked at only after MoveNext has returned false.
        engine::Routine load = m_Robot->loadRes();
        while (load.MoveNext()) co_yield load.Current();
    }
    if (engine::GameObject* robot = m_Robot->isLoadResSuccess() ? m_Robot->getResLoaded() : nullptr) {
        // The scene gets a copy; the loaded template itself is left as it is.
        engine::GameObject* copy = engine::Instantiate(robot);
        engine::Log::Info("bundles: placed " + copy->GetName() + " from " +
                          Mgr::GetWWWUrl("prefab/units").value_or("?"));
    } else {
        engine::Log::Error("bundles: the robot template did not load: " + Mgr::GetLoadError("prefab/units").value_or(""));
    }

    if (auto* manager = Mgr::instance())
        if (auto master = manager->fileInfoTable())
            for (const auto& row : master->rows)
                engine::Log::Info("bundles: " + row->assetBundleName + ": " + StateName(Mgr::GetLoadStatus(row->assetBundleName)) +
                                  ", " + std::to_string(Mgr::GetLoadedBytes(row->assetBundleName)) + " of " +
                                  std::to_string(row->fileLength) + " bytes" + (row->encloseVersion ? ", enclosed" : ""));
    // Reached after failures too, since the error branches above only log.
    engine::Application::Quit();
}
