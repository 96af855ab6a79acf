// The manager's names and URLs, the request kinds, and the facade's
// lifecycle: Initialize twice, a second singleton, the clean-up order.

#include "tests/assets/bundles/ManagerFixture.h"

#include "engine/core/object/GameObject.h"

using namespace bundles_test;
using M = Zestrun::AssetBundleManager;

namespace {

// A value has to land where a server will read it. A URL that already has a query takes "&"
// instead of "?", and the pair goes in before "#", because a client does not send the fragment.
TEST(ManagerNamesTest, UrlsAndFileNames) {
    EXPECT_EQ(M::FormatWWWUrlQuery("http://cdn.test/a/ABManifest.csv", "v", "3"), "http://cdn.test/a/ABManifest.csv?v=3");
    EXPECT_EQ(M::FormatWWWUrlQuery("http://cdn.test/f.csv?a=1", "v", "3"), "http://cdn.test/f.csv?a=1&v=3");
    EXPECT_EQ(M::FormatWWWUrlQuery("http://cdn.test/f.csv#top", "v", "3"), "http://cdn.test/f.csv?v=3#top");
    // The value is percent-encoded before it is joined, so "a b" becomes "a%20b".
    EXPECT_EQ(M::FormatWWWUrlQuery("http://cdn.test/f.csv", "v", "a b"), "http://cdn.test/f.csv?v=a%20b");
    EXPECT_EQ(M::FormatWWWUrl("https://cdn.test/game/AssetBundle/", M::GetFileInfoFileName()),
              "https://cdn.test/game/AssetBundle/ABManifest.csv");
    // Slashes turn into dashes, so a nested bundle name gives one flat file name: "a/b/c" becomes
    // "a-b-c" plus the extension.
    EXPECT_EQ(M::GetAssetBundleFileName("a/b/c"), "a-b-c.bytes");
    EXPECT_EQ(M::GetPerBundleManifestFileName("a/b/c"), "a-b-c.manifest");
    EXPECT_EQ(M::GetAssetBundleFileName("staticdata"), "staticdata.bytes");
    // The "jar:" prefix alone does not decide. The address inside it does: jar:file is refused
    // here, while jar:http is accepted below.
    EXPECT_FALSE(M::CanUseKilnWebRequest("jar:file:///app.apk!/assets/x"));
    for (const char* url : {"file:///x", "http://x/", "https://x/", "jar:http://x/"}) EXPECT_TRUE(M::CanUseKilnWebRequest(url)) << url;
    // A refused URL still yields a request object. It is already in error without a frame being
    // stepped, so callers can read the failure at once.
    auto legacy = M::MakeTextRequest("jar:file:///app.apk!/assets/ABManifest.csv");
    EXPECT_FALSE(legacy->isAssetBundleQuick());
    EXPECT_TRUE(legacy->isError());
    EXPECT_NE(legacy->error().find("application package"), std::string::npos);
}

class ManagerLifecycleTest : public ManagerFixture {};

TEST_F(ManagerLifecycleTest, TheFileVersionQueryGoesOnlyToHttpPrefixes) {
    // The last argument, 5, is the version that shows up as "v=5". Prefix 0 is the HTTP one and
    // prefix 1 the file one, hence the index 1 checked at the end.
    Mgr::Initialize({HttpPrefix(), FilePrefix()}, 0, 5);
    ASSERT_TRUE(StepUntil([] { return Mgr::instance()->GetAllFileInfoTableStatusMethod() == LoadState::SUCCESS; }));
    const auto log = server->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().path, "AssetBundle/ABManifest.csv");
    EXPECT_EQ(log.front().query, "v=5");
    EXPECT_EQ(Mgr::GetFileInfoTableStatus(1), LoadState::SUCCESS) << "the file: prefix read its table without a query";
}

TEST_F(ManagerLifecycleTest, InitializeTwiceKeepsOneManagerAndJoinsTheRunningLoad) {
    const auto first = Mgr::Initialize({HttpPrefix()}, 0, 0);
    EXPECT_NE(first.kind, engine::Wait::Kind::None);
    auto* manager = Mgr::instance();
    const auto second = Mgr::Initialize({HttpPrefix()}, 0, 0);
    EXPECT_EQ(Mgr::instance(), manager);
    // The first load may already have finished by now, so the Async wait is required only while
    // the tables are still loading.
    if (Mgr::instance()->GetAllFileInfoTableStatusMethod() == LoadState::LOADING) EXPECT_EQ(second.kind, engine::Wait::Kind::Async);
    ASSERT_TRUE(StepUntil([] { return Mgr::instance()->GetAllFileInfoTableStatusMethod() == LoadState::SUCCESS; }));
    EXPECT_EQ(Mgr::Initialize({HttpPrefix()}, 0, 0).kind, engine::Wait::Kind::None);
    // Three Initialize calls leave a count of 1: joining a running or finished load takes no
    // further hold.
    EXPECT_EQ(manager->allFileInfoTableLoadRec->referenceCount, 1);
}

TEST_F(ManagerLifecycleTest, ASecondSingletonDestroysItselfAndCleanUpRunsNewestFirst) {
    // Authored settings are in place before creation, as a scene gives them.
    auto* firstObject = engine::GameObject::Create("First");
    firstObject->SetActive(false);
    auto* first = firstObject->AddComponent<Zestrun::AssetBundleManager>();
    first->takeSingleton = true;
    first->wwwUrlPrefixes = {HttpPrefix()};
    firstObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(Mgr::instance(), first);
    auto* secondObject = engine::GameObject::Create("Second");
    secondObject->SetActive(false);
    secondObject->AddComponent<Zestrun::AssetBundleManager>()->takeSingleton = true;
    secondObject->SetActive(true);
    // The Ref is taken while the object lives. After the frames below the raw pointer may dangle,
    // but the Ref then reads as none.
    engine::Ref<engine::GameObject> second(secondObject);
    Frames(2);
    EXPECT_FALSE(second.Get()) << "the later singleton destroyed its own object";
    EXPECT_EQ(Mgr::instance(), first);

    std::vector<int> order;
    const Zestrun::AssetBundleManager::Handler a([&] { order.push_back(1); });
    const Zestrun::AssetBundleManager::Handler b([&] { order.push_back(2); });
    Mgr::AddCleanUpEvent(a);
    Mgr::AddCleanUpEvent(b);
    // The handlers run before this call returns, so the order can be checked on the next line, and
    // the captured vector is still alive. Added as 1 then 2, they run as 2 then 1.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(Mgr::CoroutineHost().Get()) << "the stored field reads as none once destroyed";
    // The static query still answers with no manager left, and reports INIT.
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT);
}

}  // namespace
