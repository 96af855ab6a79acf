/*
 * Checks the functions that treat a list of asset references as one: loading, freeing, counting,
 * asking for state and collecting progress. Scripted items journal each call, so the tests can
 * compare the order in which members are visited. Null members are skipped throughout, and lists
 * may come as Members or as a std::array. The last test covers the folder item, which refuses to
 * load.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assets/arena/MultiStoreAssetPath.h"
#include "assets/arena/ReportProgressResult.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"
#include "tests/assets/arena/ScriptedItem.h"

namespace arena_assets_test {
namespace {

using Zestrun::MultiStoreAssetPath;
using Members = MultiStoreAssetPath::Members;
using Journal = std::vector<std::string>;

using ArenaMultiTest = ArenaAssetsFixture;

// A host routine that runs the composite load and notes when it ended.
class Host : public engine::Component {};

TEST_F(ArenaMultiTest, AListWithoutPresentMembersLoadsAtOnceAndAnswersAsEmpty) {
    // An empty list and a list of nulls must behave alike.
    for (const Members& members : {Members{}, Members{nullptr, nullptr}}) {
        engine::Routine load = MultiStoreAssetPath::multiLoadRes(members);
        // The first step already ends the routine, so waiting on such a list costs no frame.
        EXPECT_FALSE(load.MoveNext());
        EXPECT_TRUE(MultiStoreAssetPath::multiIsLoadResSuccess(members));
        EXPECT_TRUE(MultiStoreAssetPath::multiIsLoadResFinish(members));
        EXPECT_FALSE(MultiStoreAssetPath::multiIsLoadResInProgress(members));
        MultiStoreAssetPath::multiFreeRes(members);
        MultiStoreAssetPath::multiAddLoadResRefCount(members);
        Zestrun::ReportProgressResult result;
        MultiStoreAssetPath::multiCollectLoadResProgress(members, result);
        EXPECT_EQ(result.fileCount(), 0);
    }
}

// Every load starts in the composite's first step; it then waits for the
// members in member order, and a loaded member costs no wait.
TEST_F(ArenaMultiTest, LoadsStartTogetherAndAreAwaitedInMemberOrder) {
    Journal journal;
    // The number is how many waits an item's load makes: three for the first, none for the second,
    // one for the third.
    ScriptedItem first("first", 3, &journal), second("second", 0, &journal), third("third", 1, &journal);
    second.loaded = true;
    engine::GameObject* go = engine::GameObject::Create("Host");
    auto* host = go->AddComponent<Host>();
    bool ended = false;
    // The values come in as parameters because a coroutine copies those into its own frame, while
    // captures would stay in the lambda object.
    auto run = [](Members members, bool* ended) -> engine::Routine {
        co_yield MultiStoreAssetPath::multiLoadRes(std::move(members));
        *ended = true;
    };
    host->StartRoutine(run(Members{&first, nullptr, &second, &third}, &ended));
    // No frame has been stepped yet: starting the routine runs its first step at once, and that
    // step starts every load.
    EXPECT_EQ(journal, (Journal{"start first", "start second", "end second", "start third"}));
    int frames = 0;
    for (; frames < 10 && !ended; ++frames) Frame();
    EXPECT_TRUE(ended);
    // The third's load is stepped only once the first's has ended.
    EXPECT_EQ(journal, (Journal{"start first", "start second", "end second", "start third", "end first", "end third"}));
    // The waits add up because members are awaited one after another: 3 for the first and 1 for
    // the third make 4.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(first.count + second.count + third.count, 3);  // one reference each
    EXPECT_TRUE(MultiStoreAssetPath::multiIsLoadResSuccess(std::array<Zestrun::IStoreAssetPath*, 3>{&first, &second, &third}));
}

TEST_F(ArenaMultiTest, QuestionsFreesAndCollectsGoToPresentMembersInOrder) {
    Journal journal;
    ScriptedItem done("done", 0, &journal), running("running", 2, &journal), other("other", 0, &journal);
    // The states are set by hand, so the questions can be asked without running a load.
    done.loaded = other.loaded = true;
    running.running = true;
    // One running member is enough to put the list in progress, and one unloaded member is enough
    // to deny success.
    EXPECT_TRUE(MultiStoreAssetPath::multiIsLoadResInProgress(Members{&done, &running}));
    EXPECT_FALSE(MultiStoreAssetPath::multiIsLoadResInProgress(Members{&done, &other}));
    EXPECT_FALSE(MultiStoreAssetPath::multiIsLoadResSuccess(Members{&done, &running}));
    MultiStoreAssetPath::multiFreeRes(Members{&done, nullptr, &running});
    Zestrun::ReportProgressResult result;
    // This form takes the result first and the members as an array. The journal follows the list's
    // order, "other" before "done", not the order of construction.
    MultiStoreAssetPath::multiCollectLoadResProgress(result, std::array<Zestrun::IStoreAssetPath*, 2>{&other, &done});
    EXPECT_EQ(journal, (Journal{"free done", "free running", "collect other", "collect done"}));
    // An error of a member passes out; later members are not visited.
    done.throwOnFree = true;
    journal.clear();
    // The failing item journals its call before it throws, so its entry is there while "other" has
    // none.
    EXPECT_THROW(MultiStoreAssetPath::multiFreeRes(Members{&done, &other}), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"free done"}));
}

TEST_F(ArenaMultiTest, AnItemInAFolderRefusesToLoadAndDoesNothingElse) {
    auto* item = engine::GameObject::Create("Folder")->AddComponent<Zestrun::StoreAssetPathInFolder>();
    try {
        // The returned routine is never stepped, so the exception has to come from the call
        // itself.
        item->loadRes();
        ADD_FAILURE() << "loadRes did not throw";
    } catch (const NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "loading functions not supported");
    }
    item->freeRes();
    item->addLoadResRefCount();
    EXPECT_FALSE(item->isLoadResSuccess());
    // Finished is false too, so code that polls this item for completion would wait forever.
    EXPECT_FALSE(item->isLoadResFinish());
    EXPECT_FALSE(item->isLoadResInProgress());
}

}  // namespace
}  // namespace arena_assets_test
