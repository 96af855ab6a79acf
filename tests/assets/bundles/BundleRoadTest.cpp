// The arena loader's bundle road through the manager: references that name
// their bundle or find it through the asset path table, progress
// collection, counted frees, and the manager's clean-up.

#include "tests/assets/bundles/ManagerFixture.h"

#include "assets/arena/DynLoadedInlineTyped.h"
#include "assets/arena/ReportProgressResult.h"
#include "assets/arena/StoreAssetPathLoader.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/object/GameObject.h"
#include "tests/assets/AssetsFixture.h"

using namespace bundles_test;
using Zestrun::StoreAssetPathLoader;

namespace {

// Loads here are coroutines that advance only while frames are stepped, so each test needs a live
// component to run them on and a loop that steps until they end.
class BundleRoadTest : public ManagerFixture {
public:
    // The base set-up must run first: it makes the Application and installs the content loader
    // before the host object is created.
    void SetUp() override {
        ManagerFixture::SetUp();
        host = engine::GameObject::Create("Host")->AddComponent<assets_test::RoutineHost>();
    }
    // True means only that the routine ran to its end within StepUntil's five seconds. A failed
    // load also ends, so callers ask the reference itself whether it succeeded.
    bool RunLoad(Zestrun::IStoreAssetPath& reference) {
        bool ended = false;
        // The lambda captures nothing and takes both references as parameters, because parameters
        // are kept in the coroutine's frame. Captures would live in the temporary closure, which
        // is gone after this statement while the routine is still suspended.
        host->StartRoutine([](Zestrun::IStoreAssetPath& r, bool& done) -> engine::Routine {
            engine::Routine load = r.loadRes();
            while (load.MoveNext()) co_yield load.Current();
            // Reached when loadRes() has no further step, whatever its outcome.
            done = true;
        }(reference, ended));
        return StepUntil([&] { return ended; });
    }
    // The asset path is fixed, so two calls give separate reference objects to one asset. An empty
    // `bundle` leaves the name open, and the loader then has to look it up in the asset path
    // table.
    static std::unique_ptr<Zestrun::DynLoadedInlineTexture2D> Skin(const std::string& bundle) {
        auto r = std::make_unique<Zestrun::DynLoadedInlineTexture2D>();
        r->assetPath = "Assets/Bundled/Art/RobotSkin.json";
        r->assetBundleName = bundle;
        return r;
    }

    assets_test::RoutineHost* host = nullptr;
};

TEST_F(BundleRoadTest, AReferenceNamingItsBundleLoadsItAndTheLastFreeUnloadsIt) {
    auto& manager = Start({HttpPrefix()});
    auto skin = Skin("prefab/common");
    ASSERT_TRUE(RunLoad(*skin));
    ASSERT_TRUE(skin->isLoadResSuccess());
    // Held through a Ref, not a raw pointer, so that the test can still ask after the unload
    // whether the object exists.
    engine::Ref<engine::Object> texture(skin->getResLoaded());
    ASSERT_TRUE(texture.Get());
    EXPECT_EQ(manager.GetAssetPathTableStatusMethod(), LoadState::INIT) << "a named bundle never takes the path table";
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::SUCCESS);

    // A second reference with the same path and bundle joins the first one's record, so the
    // manager's count for the bundle stays at 1 although two loads ran.
    auto twin = Skin("prefab/common");
    ASSERT_TRUE(RunLoad(*twin));
    EXPECT_EQ(manager.GetLoadState("prefab/common")->referenceCount, 1) << "one record, one bundle reference";
    // Two loads stand against one record: the first free leaves the other load's claim and the
    // texture stays, the second drops the last claim and the bundle goes.
    twin->freeRes();
    EXPECT_TRUE(texture.Get());
    skin->freeRes();
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT);
    EXPECT_FALSE(texture.Get()) << "Unload(true): the object reads as none through its Ref";
    EXPECT_EQ(skin->getResLoaded(), nullptr);
}

TEST_F(BundleRoadTest, AReferenceWithoutABundleFindsItThroughTheAssetPathTable) {
    auto& manager = Start({HttpPrefix()});
    auto skin = Skin("");
    ASSERT_TRUE(RunLoad(*skin));
    ASSERT_TRUE(skin->isLoadResSuccess());
    // Points at the loader's own record for this reference, which is where the bundle name found
    // by the lookup is stored.
    StoreAssetPathLoader::LoadVars* vars = nullptr;
    ASSERT_TRUE(StoreAssetPathLoader::tryGetLoadVars(*skin, vars));
    EXPECT_EQ(vars->assetBundleName, "prefab/common");
    EXPECT_EQ(manager.GetAssetPathTableStatusMethod(), LoadState::INIT) << "the table is held only for the lookup";
    // The skin lies in prefab/common, so a request for the manifest of prefab/units can only come
    // from building the path table. The count staying at 1 after the second load shows that the
    // table was not built again.
    EXPECT_EQ(server->CountOf("AssetBundle/prefab-units.manifest"), 1u);
    skin->freeRes();
    ASSERT_TRUE(RunLoad(*skin));
    EXPECT_EQ(server->CountOf("AssetBundle/prefab-units.manifest"), 1u) << "the record kept its bundle name";
    skin->freeRes();

    // The table itself: paths map to the first bundle listing them.
    Mgr::LoadAssetPathTable();
    // The table is gathered over several frames, so the lookups below have to wait for SUCCESS.
    ASSERT_TRUE(StepUntil([] { return Mgr::GetAssetPathTableStatus() == LoadState::SUCCESS; }));
    EXPECT_EQ(Mgr::AssetPathToBundleName("Assets/Bundled/Units/Robot.json").value_or(""), "prefab/units");
    EXPECT_EQ(Mgr::AssetPathToBundleName("Assets/Bundled/Scenes/BundleDemo.json").value_or(""), "scenes/demo");
    EXPECT_FALSE(Mgr::AssetPathToBundleName("Assets/Nowhere.json"));
    // This test took one reference to the table by hand, and the loader had already given up its
    // own, so a single free empties it.
    Mgr::FreeAssetPathTable();
    EXPECT_FALSE(Mgr::AssetPathToBundleName("Assets/Bundled/Units/Robot.json")) << "forgotten with the last reference";
}

TEST_F(BundleRoadTest, AMissingManifestIsSkippedAndAPathWithoutABundleFails) {
    // This manifest is the one that lists the skin. It has to go before Start() so that no request
    // can find it. The other manifests still load, but none of them gives the path a bundle.
    std::filesystem::remove(Served("prefab-common.manifest"));
    Start({HttpPrefix()});
    auto skin = Skin("");
    ASSERT_TRUE(RunLoad(*skin));
    EXPECT_FALSE(skin->isLoadResSuccess());
    // Finished and successful are separate answers: a failed load reads as finished without
    // success.
    EXPECT_TRUE(skin->isLoadResFinish());
    EXPECT_TRUE(StoreAssetPathLoader::loadResErrorFlag());
    skin->freeRes();
    EXPECT_TRUE(skin->isLoadResFinish()) << "a failed record stays failed";
}

TEST_F(BundleRoadTest, ProgressCountsEachBundleOnceWithItsDependencies) {
    Start({HttpPrefix()});
    auto demo = std::make_unique<Zestrun::DynLoadedInlineTextAsset>();
    demo->assetPath = "Assets/Bundled/Scenes/BundleDemo.json";
    demo->assetBundleName = "scenes/demo";
    // Same path and bundle as `demo`, so collecting both must still give 3 files and not 6.
    auto twin = std::make_unique<Zestrun::DynLoadedInlineTextAsset>();
    twin->assetPath = "Assets/Bundled/Scenes/BundleDemo.json";
    twin->assetBundleName = "scenes/demo";
    Zestrun::ReportProgressResult result;
    demo->collectLoadResProgress(result);
    twin->collectLoadResProgress(result);
    // The dependencies are followed to their end: scenes/demo needs prefab/units, which in turn
    // brings in prefab/common.
    EXPECT_EQ(result.fileCount(), 3) << "scenes/demo, prefab/units, prefab/common";
    EXPECT_EQ(result.totalProgress(), 0);
    // Taken before anything loads, to be compared with the progress once the bundles are in.
    const int64_t size = result.totalFileSize();
    EXPECT_GT(size, 0);
    // Loaded through the facade and not through either reference. The result follows the bundles
    // themselves, so its progress rises from 0 to the full size all the same.
    Mgr::LoadAssetBundle("scenes/demo");
    ASSERT_TRUE(StepUntil([] { return Mgr::GetLoadStatus("scenes/demo") == LoadState::SUCCESS; }));
    EXPECT_EQ(result.totalProgress(), size);
    EXPECT_EQ(result.fileFinishedCount(), 3);
    EXPECT_FLOAT_EQ(result.progressRate(), 1.0f);
}

TEST_F(BundleRoadTest, TheManagersCleanUpForgetsRecordsAndUnloadsWhatTheyHeld) {
    Start({HttpPrefix()});
    auto skin = Skin("prefab/common");
    ASSERT_TRUE(RunLoad(*skin));
    // This texture belongs to a bundle held by a loader record, while `robots` below comes from
    // one held by the facade alone. The two end differently when the manager goes.
    engine::Ref<engine::Object> texture(skin->getResLoaded());
    // A bundle held by the facade alone at the manager's end is closed
    // without its objects.
    Mgr::LoadAssetBundle("staticdata");
    ASSERT_TRUE(StepUntil([] { return Mgr::GetLoadStatus("staticdata") == LoadState::SUCCESS; }));
    engine::Ref<engine::Object> robots(Mgr::GetLoadedResult("staticdata")->LoadAsset<engine::TextAsset>("robots"));
    ASSERT_TRUE(robots.Get());

    // DestroyImmediate runs the clean-up before it returns, so the checks below need no frame in
    // between.
    engine::Object::DestroyImmediate(Mgr::instance()->gameObject());
    EXPECT_TRUE(StoreAssetPathLoader::loadVarsDict().empty());
    EXPECT_FALSE(StoreAssetPathLoader::registerClearLoadVarsDict());
    EXPECT_FALSE(texture.Get()) << "its record's release unloaded the bundle with its objects";
    EXPECT_TRUE(robots.Get()) << "Unload(false) leaves loaded objects alive";
    EXPECT_EQ(engine::AssetBundle::Find("staticdata"), nullptr);
    skin->freeRes();  // no record: nothing happens
    EXPECT_FALSE(Mgr::CoroutineHost().Get());
    // With the manager gone the facade still answers, and gives INIT as for a bundle that was
    // never loaded.
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT);
    // Without a live manager a bundle-road load fails cleanly.
    auto again = Skin("prefab/common");
    // The routine must still come to an end without a manager; only the reference reports the
    // failure.
    ASSERT_TRUE(RunLoad(*again));
    EXPECT_FALSE(again->isLoadResSuccess());
    Zestrun::ReportProgressResult result;
    again->collectLoadResProgress(result);
    EXPECT_EQ(result.fileCount(), 1) << "the item, and no dependencies";
    again->freeRes();
}

}  // namespace
