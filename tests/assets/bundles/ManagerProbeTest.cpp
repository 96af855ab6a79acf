// Probes of the manager under hostile callers: destroying the manager or
// freeing bundles from inside a load's finish callback, aborting mid-way,
// and the manager going while its tables and transfers are in flight.

#include "tests/assets/bundles/ManagerFixture.h"

#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/object/GameObject.h"

using namespace bundles_test;
using Handler = Zestrun::AssetBundleManager::Handler;

namespace {

class ManagerProbeTest : public ManagerFixture {};

TEST_F(ManagerProbeTest, AFinishCallbackMayFreeItsBundleOrDestroyTheManager) {
    Start({HttpPrefix()});
    int calls = 0;
    Mgr::LoadAssetBundle("prefab/units", Handler([&] {
        ++calls;
        Mgr::FreeAssetBundle("prefab/units");
    }));
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    Frames(3);
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/units"), LoadState::INIT) << "freed from its own finish";
    EXPECT_EQ(engine::AssetBundle::Find("prefab/units"), nullptr);

    Mgr::LoadAssetBundle("staticdata", Handler([&] {
        ++calls;
        engine::Object::DestroyImmediate(Mgr::instance()->gameObject());
    }));
    Mgr::LoadAssetBundle("prefab/common");  // in flight when the manager goes
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    Frames(5);
    EXPECT_FALSE(Mgr::HasLiveInstance());
    EXPECT_EQ(Mgr::GetLoadStatus("staticdata"), LoadState::INIT);
}

TEST_F(ManagerProbeTest, FreeingDuringEveryStageOfALoadLeavesNothingRunning) {
    // Slow the table, the bundle and the envelope so that each stage is
    // caught in turn.
    server->SetFault("AssetBundle/staticdata.bytes", httppeer::Fault::Stall(100, 300));
    auto& manager = Start({HttpPrefix()});
    for (int frames : {0, 1, 2, 5, 20, 60}) {
        Mgr::LoadAssetBundle("staticdata");
        Frames(frames);
        Mgr::FreeAssetBundle("staticdata");
        EXPECT_NE(Mgr::GetLoadStatus("staticdata"), LoadState::LOADING) << frames;
        Frames(2);
    }
    EXPECT_EQ(manager.fileInfoTableLoadRec()->referenceCount, 2) << "only the all-prefix record's holds are left";
    EXPECT_EQ(manager.GetLoadState("staticdata")->referenceCount, 0);
}

TEST_F(ManagerProbeTest, DestroyingTheManagerWhileTablesLoadCancelsThem) {
    server->SetDefaultFault(httppeer::Fault::Delay(200));
    Mgr::Initialize({HttpPrefix(), FilePrefix()}, 0, 0);
    Mgr::LoadAssetBundle("scenes/demo");
    Frames(2);
    engine::Object::DestroyImmediate(Mgr::instance()->gameObject());
    Frames(5);
    EXPECT_FALSE(Mgr::HasLiveInstance());
    // A new manager starts from scratch.
    server->ClearFaults();
    Start({HttpPrefix()});
    EXPECT_EQ(Load("scenes/demo"), LoadState::SUCCESS);
}

}  // namespace
