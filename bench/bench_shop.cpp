// The item mall's purchase check and the shop's item page, against their
// plain parts, in the same run:
//   Itemmall/CheckBuyStatus  a fresh (cold) agent's check over a catalogue of
//                            200 rows and 300 purchase records (the product
//                            looked up, the record looked up), ≤ 5 µs per
//                            check; against Itemmall/plain (the same first-
//                            match scans over plain vectors of plain records):
//                            median of paired ratios, target ≤ 2.
//   ShopItemPage/refill      a reply of 40 offers given to an item page that
//                            shows 40 slots: each slot reused in place and
//                            refreshed, ≤ 200 µs.
//   DayGift/CheckPickStatus  a fresh (cold) login agent's status of day 7 over a
//                            server list of 35 day-gift rows (five tracks of
//                            seven days), ≤ 2 µs; beside the same first-match
//                            scan and checks over plain rows (DayGift/plain).
//   Keycode/custom           the SDK's prize text of 20 entries read into
//                            grant records, against Keycode/plain (the same
//                            split with std::string_view and std::from_chars
//                            into plain values): median of paired ratios,
//                            target ≤ 3.
//   EggDraw/ten              a ten-egg draw over 200 prizes in 6 groups, every
//                            prize granted into a profile holding 2,000 items
//                            (no presentation), <= 300 us; against EggDraw/plain
//                            (the same two weighted walks over plain vectors):
//                            median of paired ratios, target <= 20.
//   LuckyDraw/spinFrame      one frame of the lucky-draw disc's spin, <= 2 us.
//   Achievement/report       OfflineManager::UpdateAchievement of ItemGet over
//                            500 offline and 100 server definitions with 600
//                            progress records, ≤ 5 µs per report; against
//                            Achievement/scan (the same report over the whole
//                            tables walked by Type text): median of paired
//                            ratios, target ≥ 10× faster.
//   AchievementPanel/UpdateAchievement  the achievement screen's refresh of
//                            60 rows, ≤ 500 µs.
// BD_BENCH_SHORT=1 runs fewer pairs and rounds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PairedTiming.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "foundation/tables/OfflineTable.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/ShopData.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/CustomKeycodePrizeList.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/records/ResourceData.h"
#include "engine/core/random/Random.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/EggPoolGroupData.h"
#include "shop/draws/DrawEggPanel.h"
#include "shop/draws/LuckyDrawSpin.h"
#include "profile/rewards/AchievementAgent.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/OfflineManager.h"
#include "shop/rewards/UIAchievementPanel.h"
#include "shop/rewards/UIAchievementSlot.h"
#include "shop/mall/UIShopItemPanel.h"
#include "ui/widgets/UIInvItemSlot.h"

namespace {

constexpr int kRows = 200;     // catalogue rows
constexpr int kRecords = 300;  // purchase records
constexpr int kOffers = 40;    // offers of the item page

// Reads the environment at each call, and just the exact text "1" counts: with the variable unset,
// empty or "0" the full number of pairs and rounds runs.
bool Short() {
    const char* s = std::getenv("BD_BENCH_SHORT");
    return s && std::string(s) == "1";
}

// The object gets a RectTransform from its creation, which is why callers may static_cast its
// transform() to RectTransform. A null parent is passed on as a null parent transform and is used
// for the roots of the screens built below.
engine::GameObject* UIObject(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

constexpr int kAchievements = 500;        // offline achievement definitions
constexpr int kServerAchievements = 100;  // server ones
constexpr int kPanelRows = 60;            // rows of the screen's refresh

// The achievement kinds the tables cycle through; every 25th definition is
// an ItemGet one (20 offline, 4 server), keyed to items 1..4.
const char* AchievementKind(int i) {
    // The test for 25 comes first and takes the place of the kind the index would otherwise have.
    // Index 25 gives "ItemGet", index 26 gives kKinds[6], "WeaponUpgrade". Since 25 % 4 is 1,
    // successive ItemGet rows step through the keys: indexes 0, 25, 50, 75 get keys 1, 2, 3, 4, so
    // each key has five offline definitions and one server definition.
    static const char* const kKinds[] = {"FinishStage", "LevelCharGe", "RareCharGe", "CharGe", "KingLevelGe",
                                         "UnitUpgrade", "WeaponUpgrade", "DrawEgg", "StageModePass", "UseGem"};
    return i % 25 == 0 ? "ItemGet" : kKinds[i % 10];
}

// The scrambled offline table: 500 rows, every kind's target out of reach
// so every report keeps advancing the same records.
std::string AchievementTable() {
    // The header fixes the column order that each row below must follow. The target of
    // 2,000,000,000 still fits an int32_t, and the reports of a run, some tens of thousands, come
    // nowhere near it.
    std::string csv = "ResourceType,Qty,Id,Type,Name,ReqKey1,ReqCounter,SortOrder,GroupId\n";
    for (int i = 0; i < kAchievements; ++i)
        csv += "cash,10," + std::to_string(1 + i) + "," + AchievementKind(i) + ",Row," + std::to_string(1 + i % 4) +
               ",2000000000," + std::to_string(i % 7) + ",0\n";
    // Scrambling works in place on the finished text, with the value the resource loader itself
    // supplies, so it has to be the last step before the text is written.
    OfflineTable::Scramble(csv, OfflineResourceLoader::XorBit());
    return csv;
}

// One engine over a resources folder of its own whose catalogue has 200
// exchange rows; a profile with 300 purchase records (ids not in the
// catalogue but the last, so both scans run far), money for everything.
struct World {
    // Members are destroyed in reverse order, so the loader goes before the application. The
    // destructor also resets the loader by hand, because that must happen before the folders are
    // reset and the directory is removed.
    std::filesystem::path root;
    engine::Application app;
    std::unique_ptr<engine::ContentLoader> loader;
    // Points at a component that lives on the "Profile" object; nothing here deletes it.
    Inventory* inv = nullptr;
    int32_t probeId = 0;  // the product the checks look up: the last row

    World() {
        // Drops each log entry handed to the sink, so that printing messages takes no part in the
        // timed figures.
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        // Assigned after the configuration is loaded, so that a value from the file cannot replace
        // it.
        GameConfig::OnlineMode = false;
        // The process id in the name keeps two runs at the same time out of each other's folder.
        // An earlier process may have had the same id, hence the removal before the folder is
        // made.
        root = std::filesystem::temp_directory_path() / ("bd_bench_shop_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources" / "offline");
        std::string csv =
            "ResourceType,ItemOrCharInfoId,Qty,Quality,Rare,Level,Id,Type,SortOrder,CostCash,CostGoldcoin,"
            "ProductIdentifier,Consumable,BuildTargetBitFlag,EnableDoubleGain,Name,AvailableDay,Rmb,HideFlag\n";
        // Ids run from 1 to 200. Each row costs 10 goldcoin and no cash and is not consumable, so
        // a check on it passes the price and goes on to the purchase records instead of stopping
        // early.
        for (int i = 0; i < kRows; ++i)
            csv += "cash,0,100,0,0,0," + std::to_string(1 + i) + ",exchange," + std::to_string(i) + ",0,10,cash" +
                   std::to_string(i) + ",0,-1,0,Pack,0,0,0\n";
        OfflineTable::Scramble(csv, OfflineResourceLoader::XorBit());
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // Both tables are therefore complete on disk before the content root is set and the loader
        // is installed.
        std::ofstream(root / "resources" / "offline" / "itemmall.bytes", std::ios::binary) << csv;
        std::ofstream(root / "resources" / "offline" / "achievementquest.bytes", std::ios::binary) << AchievementTable();
        engine::Folders::SetContentRoot(root);
        loader = std::make_unique<engine::ContentLoader>(root.string());
        loader->Install();
        // Row ids start at 1, so the last of the 200 rows has id 200, and a first-match scan has
        // to pass the 199 others to reach it.
        probeId = kRows;

        engine::GameObject* go = engine::GameObject::Create("Profile");
        // Inactive while it is put together, so that the inventory has both of its resource
        // components before it is activated.
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        go->SetActive(true);
        // The frame runs before the balances and records are set, so anything the components do to
        // them while starting up is overwritten by the values below.
        engine::Application::StepFrame(1.0 / 60.0);
        inv->cash = 1'000'000;
        inv->goldcoin = 1'000'000;
        // Starts from an empty list so that the scan length is known: 299 records with ids 10,000
        // to 10,298, then the probed product as number 300.
        inv->purchasedItemmallArray.clear();
        for (int i = 0; i < kRecords - 1; ++i)
            inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(10'000 + i));
        inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>(probeId));
        if (!OfflineResourceLoader::GetItemmallDataList() || OfflineResourceLoader::GetItemmallDataList()->size() != kRows)
            throw std::runtime_error("the benchmark catalogue did not load");
    }
    ~World() {
        // The loader goes first, while the content root still names its folder. The removal uses
        // the error_code form, because an exception must not leave a destructor; a folder that
        // cannot be removed is left behind.
        loader.reset();
        engine::Folders::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Built on the first call and shared by the benchmarks that ask for it, so what one of them leaves
// in the profile, the item definitions or the connection manager is what the next one finds.
World& TheWorld() {
    static World world;
    return world;
}

// The plain peer: the same rows and records as plain values.
struct PlainRow {
    // Holds just the values PlainCheck compares. The row's type text is reduced to the `exchange`
    // flag when the rows are copied, so the peer compares no strings while it is timed.
    int32_t id, costCash, costGoldcoin;
    bool exchange, consumable;
};
struct PlainRecord {
    int32_t id, count;
};

// The first failing test decides the answer, so the order matters: product, type, cash, goldcoin,
// then earlier purchases. For id 200 the row matches at the 200th comparison, the price of 10
// goldcoin is covered by 1,000,000, and the record matches at the 300th, which gives
// AlreadyPurchased after both scans have run their full length.
ItemmallStatus PlainCheck(const std::vector<PlainRow>& rows, const std::vector<PlainRecord>& records, int32_t id,
                          int32_t cash, int32_t goldcoin) {
    const PlainRow* row = nullptr;
    for (const PlainRow& r : rows)
        if (r.id == id) {
            row = &r;
            break;
        }
    if (!row) return ItemmallStatus::NoItemmallFound;
    if (!row->exchange) return ItemmallStatus::NotSupportedType;
    // A price of zero or less skips the balance test, so a row priced in one currency is not
    // refused for lack of the other.
    if (row->costCash > 0 && cash < row->costCash) return ItemmallStatus::CashNotEnough;
    if (row->costGoldcoin > 0 && goldcoin < row->costGoldcoin) return ItemmallStatus::GoldcoinNotEnough;
    // Consumable products can be bought again, so their records are not searched at all.
    if (!row->consumable)
        for (const PlainRecord& r : records)
            if (r.id == id) return ItemmallStatus::AlreadyPurchased;
    return ItemmallStatus::Ok;
}

void BM_Itemmall_CheckBuyStatus(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<PlainRow> rows;
    // Copied from the loaded catalogue and the live profile rather than written out again, so both
    // sides scan the same data in the same order.
    for (const auto& r : *OfflineResourceLoader::GetItemmallDataList())
        rows.push_back({r->Id, r->CostCash, r->CostGoldcoin, r->Type == std::string("exchange"), r->Consumable});
    std::vector<PlainRecord> records;
    for (const auto& r : world.inv->purchasedItemmallArray) records.push_back({r->_itemmallId, r->_purchasedCount});
    const int32_t id = world.probeId;
    // Compares the two answers once before any timing: a ratio between checks that disagree would
    // say nothing.
    if (ItemmallAgent(id).CheckBuyStatus() != PlainCheck(rows, records, id, world.inv->cash, world.inv->goldcoin))
        throw std::runtime_error("the plain check answers differently");

    // A single check is too short to time well, so each timed side repeats it 200 times and the
    // figures are divided by this number again.
    constexpr int kCalls = 200;  // checks per timed side
    const size_t pairs = Short() ? 50 : 400;
    ItemmallStatus sink = ItemmallStatus::Ok;
    bench::PairedFigures f;
    // The benchmark is registered with one iteration, so this body runs once and the repetition
    // that counts is the number of pairs inside TimePairs.
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs,
            [&] {
                // Constructs a new agent for each call, so no lookup kept by an earlier agent can
                // shorten this one.
                for (int i = 0; i < kCalls; ++i) sink = ItemmallAgent(id).CheckBuyStatus();
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) sink = PlainCheck(rows, records, id, world.inv->cash, world.inv->goldcoin);
            });
        benchmark::DoNotOptimize(sink);
    }
    // The medians are seconds for a whole side of 200 checks. A side of 0.0002 s, for example, is
    // 0.000001 s per check, shown as 1 us. The target is reported beside the figure and does not
    // stop the run when it is missed.
    state.counters["us_per_check"] = f.oursMedian / kCalls * 1e6;
    state.counters["target_us"] = 5;
    state.counters["plain_us_per_check"] = f.peerMedian / kCalls * 1e6;
    state.counters["vs_plain_median"] = f.medianRatio;
    state.counters["target_vs_plain"] = 2;
    std::printf("Itemmall/CheckBuyStatus: %.3f us per check (target <= 5); vs Itemmall/plain %.2fx (target <= 2)\n",
                f.oursMedian / kCalls * 1e6, f.medianRatio);
}
BENCHMARK(BM_Itemmall_CheckBuyStatus)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShopItemPage_refill(benchmark::State& state) {
    World& world = TheWorld();
    auto* item = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
    item->itemId = 4001;
    item->itemClass = InvItemClass::MATERIAL;
    // The array is matched to ids through firstInfoId: position 0 holds the definition of item
    // 4001, the one item all the offers below name.
    world.inv->invItemInfoRes->itemInfoArray.resize(1);
    world.inv->invItemInfoRes->firstInfoId = 4001;
    world.inv->invItemInfoRes->itemInfoArray[0] = engine::Ref<InvItemInfo>(item);
    ConnectionManager* server = ConnectionManager::Instance();

    engine::GameObject* go = UIObject("ShopItem", nullptr);
    // The page stays inactive until its grid, slot template and text fields are in place;
    // SetActive(true) further down enables it with all of them set.
    go->SetActive(false);
    auto* page = go->AddComponent<UIShopItemPanel>();
    engine::GameObject* view = UIObject("Grid", go);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(static_cast<engine::RectTransform*>(UIObject("Content", view)->transform()));
    page->m_ShopCharSlotGrid = engine::Ref<engine::ScrollRect>(scroll);
    engine::GameObject* slotGo = UIObject("Slot", go);
    // The template is switched off on its own account, so it stays hidden when the page above it
    // is activated. The icon template inside it is treated in the same way.
    slotGo->SetActive(false);
    auto* slot = slotGo->AddComponent<UIShopBuyItemSlot>();
    engine::GameObject* iconGo = UIObject("Icon", slotGo);
    iconGo->SetActive(false);
    auto* icon = iconGo->AddComponent<UIInvItemSlot>();
    icon->m_ItemName = engine::Ref<engine::UIText>(UIObject("Name", iconGo)->AddComponent<engine::UIText>());
    icon->m_ItemQty = engine::Ref<engine::UIText>(UIObject("Qty", iconGo)->AddComponent<engine::UIText>());
    slot->m_ItemTemplate = engine::Ref<UIInvItemSlot>(icon);
    slot->m_ItemPos = engine::Ref<engine::Transform>(UIObject("At", slotGo)->transform());
    // The loop runs over pointers to members and gives each of the five text fields a text object
    // of its own under the slot; the next loop does the same for the three plain objects.
    for (auto field : {&UIShopBuyItemSlot::m_ItemName, &UIShopBuyItemSlot::m_GoldcoinText, &UIShopBuyItemSlot::m_CashText,
                       &UIShopBuyItemSlot::m_Qty, &UIShopBuyItemSlot::m_Purchased})
        slot->*field = engine::Ref<engine::UIText>(UIObject("Text", slotGo)->AddComponent<engine::UIText>());
    for (auto field : {&UIShopBuyItemSlot::m_GoldcoinImg, &UIShopBuyItemSlot::m_CashImg, &UIShopBuyItemSlot::m_Buy})
        slot->*field = engine::Ref<engine::GameObject>(UIObject("Part", slotGo));
    page->m_ShopBuyItemSlotTemplate = engine::Ref<UIShopBuyItemSlot>(slot);
    // Without network the enabling asks nothing; the benchmark hands the replies.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    go->SetActive(true);
    // The page gets the same manager whose ShopDataList the `reply` helper replaces.
    page->m_CMInstance = engine::Ref<ConnectionManager>(server);

    // Makes a fresh list of 40 offers with consecutive ids from `first` and puts it in place of
    // the manager's list. Quantity and price differ from offer to offer: the first has quantity 1
    // at 10 goldcoin, the last quantity 40 at 49, so neighbouring slots show different texts.
    auto reply = [&](int32_t first) {
        std::vector<std::shared_ptr<ShopData>> offers;
        for (int i = 0; i < kOffers; ++i) {
            auto o = std::make_shared<ShopData>();
            o->UniqueId = first + i;
            o->Type = std::string("exchange");
            o->ResourceType = std::string("item");
            o->ItemOrCharInfoId = 4001;
            o->Qty = 1 + i;
            o->CostGoldcoin = 10 + i;
            o->Consumable = true;
            offers.push_back(o);
        }
        server->ShopDataList = std::move(offers);
    };
    // The first fill has to create the slots, which is not what is measured, so it happens here,
    // with a frame after it, before any timing.
    reply(500);
    page->InitShopBuyList();
    engine::Application::StepFrame(1.0 / 60.0);
    if (page->ShopBuyList.size() != size_t(kOffers)) throw std::runtime_error("the item page built no slots");
    // A copy of the slot list as first built, compared after the timing to prove that the refills
    // kept these very slots in this order.
    const auto built = page->ShopBuyList;

    const int rounds = Short() ? 50 : 500;
    std::vector<double> times;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            // Swaps between the ids 500 to 539 and 600 to 639, which do not overlap, so from the
            // second round on each refill brings offers other than those the slots are showing.
            // The reply is made before the clock starts, so building the offers is not counted.
            reply(500 + (round % 2) * 100);
            const auto start = std::chrono::steady_clock::now();
            page->InitShopBuyList();
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // Without this test a page that threw its slots away and made new ones would be reported as a
    // refill in place.
    if (page->ShopBuyList != built) throw std::runtime_error("the refill rebuilt the slots");
    // The median keeps a few rounds disturbed by the system from moving the figure; the times are
    // in seconds, hence the factor of a million.
    const double median = bench::MedianOf(times) * 1e6;
    state.counters["us_per_refill"] = median;
    state.counters["target_us"] = 200;
    std::printf("ShopItemPage/refill: %.1f us per refill of %d offers (target <= 200)\n", median, kOffers);
}
BENCHMARK(BM_ShopItemPage_refill)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain day-gift row and status: the same scan and checks as the agent.
struct PlainGiftRow {
    std::string type;
    int32_t day;
};

// Returns the agent's status as a number, so the two can be compared after a cast. The tests run
// in order: 1 when no row matches, 4 when the day is already taken, 2 when an earlier day is still
// open, 3 when the last gift was dated today or later, 0 when the gift can be taken. For day 7, a
// count of 7 gives 4 and a count of 5 gives 2; a count of 6 leaves it to the date.
int32_t PlainPickStatus(const std::vector<PlainGiftRow>& rows, int32_t day, int32_t taken, engine::DateTime last,
                        engine::DateTime today) {
    const PlainGiftRow* row = nullptr;
    for (const PlainGiftRow& r : rows)
        if (r.type == "DayLogin" && r.day == day) {
            row = &r;
            break;
        }
    if (!row) return 1;
    if (taken >= day) return 4;
    if (taken < day - 1) return 2;
    if (last.Date() >= today) return 3;
    return 0;
}

void BM_DayGift_CheckPickStatus(benchmark::State& state) {
    World& world = TheWorld();
    ConnectionManager* server = ConnectionManager::Instance();
    // A fixed server date instead of the clock, so the outcome of the date test does not depend on
    // when the benchmark runs.
    server->ServerDate = engine::DateTime(2026, 12, 27);
    server->DownloadDayGiftDataList.emplace();
    std::vector<PlainGiftRow> rows;
    // The DayLogin track comes first, so the first-match scan for day 7 stops at the seventh of
    // the 35 rows. The same loop fills the server's list and the plain one, which keeps their
    // order equal.
    for (const char* type : {"DayLogin", "Vip1", "Vip2", "Vip3", "Vip4"})
        for (int32_t day = 1; day <= 7; ++day) {
            auto row = std::make_shared<DownloadDayGiftData>();
            row->Type = std::string(type);
            row->Day = day;
            row->ResourceType = std::string("cash");
            row->Qty = day;
            server->DownloadDayGiftDataList->push_back(row);
            rows.push_back({type, day});
        }
    // Six gifts taken and the last one dated the day before make day 7 available. That is status
    // 0, the answer that is reached only after all the tests have been passed.
    world.inv->gotDayLoginGiftCount = 6;
    world.inv->lastGotDayLoginGiftDate = server->ServerDate.AddDays(-1);
    const int32_t day = 7;
    if (int32_t(DayGiftLoginAgent(day).CheckPickStatus()) !=
        PlainPickStatus(rows, day, 6, world.inv->lastGotDayLoginGiftDate, server->ServerDate))
        throw std::runtime_error("the plain day-gift check answers differently");

    constexpr int kCalls = 200;
    const size_t pairs = Short() ? 50 : 400;
    int32_t sink = 0;
    bench::PairedFigures f;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs,
            [&] {
                for (int i = 0; i < kCalls; ++i) sink += int32_t(DayGiftLoginAgent(day).CheckPickStatus());
            },
            [&] {
                // The count and both dates are read from the profile and the server inside the
                // loop, as live values, rather than from copies made beforehand.
                for (int i = 0; i < kCalls; ++i)
                    sink += PlainPickStatus(rows, day, world.inv->gotDayLoginGiftCount, world.inv->lastGotDayLoginGiftDate,
                                            server->ServerDate);
            });
        benchmark::DoNotOptimize(sink);
    }
    state.counters["us_per_check"] = f.oursMedian / kCalls * 1e6;
    state.counters["target_us"] = 2;
    state.counters["plain_us_per_check"] = f.peerMedian / kCalls * 1e6;
    state.counters["vs_plain_median"] = f.medianRatio;
    std::printf("DayGift/CheckPickStatus: %.3f us per check (target <= 2); DayGift/plain %.3f us (%.2fx)\n",
                f.oursMedian / kCalls * 1e6, f.peerMedian / kCalls * 1e6, f.medianRatio);
}
BENCHMARK(BM_DayGift_CheckPickStatus)->Iterations(1)->Unit(benchmark::kMillisecond);

struct PlainPrize {
    // A view into the text being read, not a copy, so the text must outlive the prizes taken from
    // it.
    std::string_view type;
    int32_t id, rare, qty;
};

// The peer: the same split and number reading into plain values.
bool PlainPrizes(std::string_view text, std::vector<PlainPrize>& out) {
    out.clear();
    // The number must use up the whole field: "12x", an empty field and a value too large for an
    // int32_t are all refused.
    const auto number = [](std::string_view f, int32_t& v) {
        const auto [at, error] = std::from_chars(f.data(), f.data() + f.size(), v);
        return error == std::errc() && at == f.data() + f.size() && !f.empty();
    };
    while (true) {
        const size_t comma = text.find(',');
        // With no comma left, find returns npos and substr takes all that remains, so the last
        // entry needs no separate handling. The field split below relies on the same behaviour for
        // the last bar.
        std::string_view rest = text.substr(0, comma);
        std::array<std::string_view, 4> fields;
        size_t count = 0;
        while (count < 4) {
            const size_t bar = rest.find('|');
            fields[count++] = rest.substr(0, bar);
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        // Fewer than four means the entry ran out of bars early; the loop above cannot count past
        // four, so `fields` is not overrun.
        if (count == 4) {
            PlainPrize p{fields[0], 0, 0, 0};
            if (!number(fields[1], p.id) || !number(fields[2], p.rare) || !number(fields[3], p.qty)) {
                out.clear();
                return false;
            }
            out.push_back(p);
        }
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

void BM_Keycode_custom(benchmark::State& state) {
    std::string text;
    // Every third entry, counting from the first, is a character, which makes 7 of them and 13
    // items. Entry 3, for example, reads "char|4004|3|22".
    for (int i = 0; i < 20; ++i) {
        if (i > 0) text += ',';
        text += (i % 3 == 0 ? "char|" : "item|") + std::to_string(4001 + i) + "|" + std::to_string(i % 5) + "|" +
                std::to_string(1 + i * 7);
    }
    std::vector<PlainPrize> plain;
    // Both readers must find all 20 entries before they are timed, so neither side can win by
    // dropping some. This first read also sizes `plain`: clearing a vector keeps its capacity, so
    // the timed plain reads need no new storage for the list.
    if (CustomKeycodePrizeList::Read(text).entries.size() != 20 || !PlainPrizes(text, plain) || plain.size() != 20)
        throw std::runtime_error("the prize readers disagree");

    constexpr int kCalls = 50;
    const size_t pairs = Short() ? 50 : 400;
    size_t sink = 0;
    bench::PairedFigures f;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs,
            [&] {
                // Adding up the sizes uses the result of each read, and the sum is handed to
                // DoNotOptimize after the pairs, so the compiler cannot drop the reads.
                for (int i = 0; i < kCalls; ++i) sink += CustomKeycodePrizeList::Read(text).entries.size();
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) {
                    PlainPrizes(text, plain);
                    sink += plain.size();
                }
            });
        benchmark::DoNotOptimize(sink);
    }
    state.counters["us_per_text"] = f.oursMedian / kCalls * 1e6;
    state.counters["plain_us_per_text"] = f.peerMedian / kCalls * 1e6;
    state.counters["vs_plain_median"] = f.medianRatio;
    state.counters["target_vs_plain"] = 3;
    std::printf("Keycode/custom: %.3f us per 20-entry text; vs Keycode/plain %.2fx (target <= 3)\n",
                f.oursMedian / kCalls * 1e6, f.medianRatio);
}
BENCHMARK(BM_Keycode_custom)->Iterations(1)->Unit(benchmark::kMillisecond);

// The egg tables: 6 groups (group 5 the high one) and 200 item prizes spread
// over them, each naming one of 200 stackable items.
constexpr int kEggGroups = 6;
// 200 does not divide evenly by six, so groups 1 and 2 get 34 prizes and the others 33.
constexpr int kEggPrizes = 200;
constexpr int kProfileItems = 2000;
// Item ids run from here without gaps, 4001 to 6000 for the whole profile; the prizes name the
// first 200 of them.
constexpr int32_t kFirstItem = 4001;

struct PlainGroup {
    // Two weights for each group, copied from Probability1 and Probability10; the ten-draw below
    // reads just w10.
    int32_t id, w1, w10;
};
struct PlainPrize2 {
    int32_t id, group, weight;
};

// The two weighted walks of a ten-draw over plain vectors, with the forced
// high-group tenth egg; the won prize ids go to `won`.
void PlainTenDraw(const std::vector<PlainGroup>& groups, const std::vector<PlainPrize2>& prizes, std::vector<int32_t>& won) {
    won.clear();
    int32_t total = 0;
    for (const PlainGroup& g : groups)
        if (g.w10 > 0) total += g.w10;
    bool high = false;
    for (int i = 0; i < 10; ++i) {
        // Drawn even for a tenth egg whose group is then forced, so with positive weights each egg
        // uses two random numbers whichever way its group is chosen.
        int32_t r = total > 0 ? engine::Random::Range(0, total) : 0;
        int32_t group = 0;
        // Applies to the last egg alone, and only when none of the nine before it came from the
        // high group.
        if (i == 9 && !high) {
            group = DrawEggPanel::HIGH_LEVEL_GROUP_NUM;
        } else {
            for (const PlainGroup& g : groups) {
                // Groups without a positive weight are left out here just as they were left out of
                // the total; the two must agree, or the walk could end without a group.
                if (g.w10 <= 0) continue;
                r -= g.w10;
                if (r < 0) {
                    group = g.id;
                    break;
                }
            }
        }
        if (group == DrawEggPanel::HIGH_LEVEL_GROUP_NUM) high = true;
        // The prizes are scanned once for the sum and again to pick. When no prize belongs to the
        // group nothing is added to `won`, so the caller tests for ten prizes before it starts
        // timing.
        int32_t sum = 0;
        for (const PlainPrize2& p : prizes)
            if (p.group == group) sum += p.weight;
        int32_t q = sum > 0 ? engine::Random::Range(0, sum) : 0;
        for (const PlainPrize2& p : prizes) {
            if (p.group != group) continue;
            q -= p.weight;
            if (q < 0) {
                won.push_back(p.id);
                break;
            }
        }
    }
}

void BM_EggDraw_ten(benchmark::State& state) {
    World& world = TheWorld();
    Inventory* inv = world.inv;
    // Grants raise the achievements' events, which read the achievement
    // table: the game ships one (cached on the first read); here it is empty.
    std::string achievements = "Id,Type,ReqKey1,ReqKey2,ReqCounter,GroupId\n";
    OfflineTable::Scramble(achievements, OfflineResourceLoader::XorBit());
    std::ofstream(world.root / "resources" / "offline" / "achievementquest.bytes", std::ios::binary) << achievements;
    // 2,000 stackable items in the profile: the 200 prize items and 1,800 others.
    InvItemInfoRes* items = inv->invItemInfoRes.Get();
    items->firstInfoId = kFirstItem;
    items->itemInfoArray.clear();  // the item page's one definition goes; these take its place
    // Definition i has id firstInfoId + i, so position and id stay in step. One of each is added
    // to the profile, and the later test for a quantity of at least 2 depends on that. A full run
    // grants about 60,000 single items, well under the maxQty of 1,000,000 even if they all went
    // to one item.
    for (int i = 0; i < kProfileItems; ++i) {
        auto* info = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
        info->itemId = kFirstItem + i;
        info->itemClass = InvItemClass::MATERIAL;
        info->maxQty = 1'000'000;
        items->itemInfoArray.emplace_back(info);
        inv->addInvItemQty(info, 1);
    }
    OfflineRows<EggPoolGroupData> groups;
    std::vector<PlainGroup> plainGroups;
    // The high group weighs 5 out of 325 in a ten-draw, about 1.5 % for an egg, so the first nine
    // eggs miss it in roughly 87 % of draws and the forced tenth egg is the usual case.
    for (int g = 1; g <= kEggGroups; ++g) {
        auto row = std::make_shared<EggPoolGroupData>();
        row->Id = g;
        row->Probability1 = 10 * g;
        row->Probability10 = g == DrawEggPanel::HIGH_LEVEL_GROUP_NUM ? 5 : 20 * g;
        groups.push_back(row);
        plainGroups.push_back({row->Id, row->Probability1, row->Probability10});
    }
    OfflineRows<EggPoolData> prizes;
    std::vector<PlainPrize2> plainPrizes;
    // Prize i goes to group 1 + i % 6 with weight 1 + i % 7; i = 4, for example, is prize 5 in
    // group 5 with weight 5, granting item 4005. The lists of 6 and 7 being out of step mixes the
    // weights within each group.
    for (int i = 0; i < kEggPrizes; ++i) {
        auto row = std::make_shared<EggPoolData>();
        row->Id = i + 1;
        row->GroupId = 1 + i % kEggGroups;
        row->Probability = 1 + i % 7;
        row->ResourceType = std::string("item");
        row->ItemOrCharInfoId = kFirstItem + i;
        row->Qty = 1;
        prizes.push_back(row);
        plainPrizes.push_back({row->Id, row->GroupId, row->Probability});
    }
    engine::GameObject* screen = engine::GameObject::Create("DrawEggPanel");
    auto* panel = screen->AddComponent<DrawEggPanel>();
    // Gives the new panel a frame to start in before its first draw.
    engine::Application::StepFrame(1.0 / 60.0);
    // One draw outside the timing, to prove that a draw wins ten prizes and grants them. Each
    // prize item was held once beforehand, so the first one won must now be there at least twice.
    panel->StartDraw(DrawEggPanel::Mode::Draw_10, groups, prizes);
    if (panel->m_DrawedEggPoolDataList.size() != 10) throw std::runtime_error("the ten-draw did not win ten prizes");
    if (inv->getItemQtyX(panel->m_DrawedEggPoolDataList[0]->ItemOrCharInfoId) < 2)
        throw std::runtime_error("the ten-draw granted nothing");
    std::vector<int32_t> won;
    PlainTenDraw(plainGroups, plainPrizes, won);
    if (won.size() != 10) throw std::runtime_error("the plain ten-draw did not win ten prizes");

    constexpr int kCalls = 20;
    const size_t pairs = Short() ? 30 : 300;
    bench::PairedFigures f;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs,
            [&] {
                // The grants of each draw stay in the profile, so quantities grow through the run,
                // while the item kinds stay the same 2,000 because the prizes name items already
                // held.
                for (int i = 0; i < kCalls; ++i) panel->StartDraw(DrawEggPanel::Mode::Draw_10, groups, prizes);
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) PlainTenDraw(plainGroups, plainPrizes, won);
            });
        benchmark::DoNotOptimize(won.data());
    }
    state.counters["us_per_draw"] = f.oursMedian / kCalls * 1e6;
    state.counters["target_us"] = 300;
    state.counters["plain_us_per_draw"] = f.peerMedian / kCalls * 1e6;
    state.counters["vs_plain_median"] = f.medianRatio;
    state.counters["target_vs_plain"] = 20;
    std::printf("EggDraw/ten: %.2f us per ten-draw (target <= 300); vs EggDraw/plain %.2fx (target <= 20)\n",
                f.oursMedian / kCalls * 1e6, f.medianRatio);
    // Only the screen is removed; the 2,000 items and their definitions stay in the shared world
    // for the benchmarks that follow.
    engine::Object::Destroy(screen);
}
BENCHMARK(BM_EggDraw_ten)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LuckyDraw_spinFrame(benchmark::State& state) {
    const int rounds = Short() ? 50 : 500;
    double seconds = 0;
    size_t frames = 0;
    for (auto _ : state) {
        LuckyDrawSpin spin;
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r) {
            // Goes through the targets 0 to 7 in turn, so the figure averages over the different
            // stops and not over one spin. Step returns true when the spin is over, and `frames`
            // counts the steps that left it running.
            spin.Start(r % 8);
            while (!spin.Step(1.0f / 60.0f)) ++frames;
            benchmark::DoNotOptimize(spin.DiscRotation());
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Avoids a division by zero if no step was counted.
    const double us = frames ? seconds / double(frames) * 1e6 : 0;
    state.counters["us_per_frame"] = us;
    state.counters["target_us"] = 2;
    std::printf("LuckyDraw/spinFrame: %.4f us per frame (target <= 2)\n", us);
}
BENCHMARK(BM_LuckyDraw_spinFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- achievements -----------------------------------------------------------------

// The server's 100 definitions and a record for each of the 600 ids.
void AchievementWorld() {
    World& w = TheWorld();
    ConnectionManager* server = ConnectionManager::Instance();
    if (server->NetAchievementDataList) return;
    server->NetAchievementDataList.emplace();
    for (int i = 0; i < kServerAchievements; ++i) {
        auto data = std::make_shared<AchievementQuestData>();
        // The ids 1001 to 1100 stay clear of the offline ids 1 to 500, so each definition has a
        // progress record of its own.
        data->Id = 1001 + i;
        data->Type = std::string(AchievementKind(i));
        data->ReqKey1 = 1 + i % 4;
        data->ReqCounter = 2'000'000'000;
        server->NetAchievementDataList->push_back(data);
    }
    // Asking the inventory for each id is what brings its record into being; the test below
    // confirms that at least 600 are there. It accepts more, since the profile may already hold
    // others.
    for (int i = 0; i < kAchievements; ++i) w.inv->getAchievementQuest(1 + i);
    for (int i = 0; i < kServerAchievements; ++i) w.inv->getAchievementQuest(1001 + i);
    if (!OfflineResourceLoader::GetAchievementQuestDataList() ||
        OfflineResourceLoader::GetAchievementQuestDataList()->size() != size_t(kAchievements) ||
        w.inv->achievementQuestArray.size() < size_t(kAchievements + kServerAchievements))
        throw std::runtime_error("the benchmark achievements did not load");
}

// The peer: the same report, its agents found by walking both tables and
// comparing every definition's Type text.
size_t ScanReport(const std::string& kind, int32_t key1, int32_t value) {
    std::vector<AchievementAgent> agents;
    for (const auto& data : *OfflineResourceLoader::GetAchievementQuestDataList())
        if (data->Type && *data->Type == kind) agents.emplace_back(std::shared_ptr<const AchievementQuestData>(data));
    const ConnectionManager* server = ConnectionManager::Instance();  // a reader: it changes nothing
    for (const auto& data : *server->NetAchievementDataList)
        if (data->Type && *data->Type == kind) agents.emplace_back(std::shared_ptr<const AchievementQuestData>(data));
    size_t completed = 0;
    for (AchievementAgent& agent : agents)
        if (agent.CanUpdate() && agent.Update(AchievementTypeEnum::ItemGet, key1, 0, value) &&
            agent.AchievementQuest()->_counter == agent.AchievementQuestData()->ReqCounter)
            ++completed;
    return completed + agents.size();
}

void BM_Achievement_report(benchmark::State& state) {
    AchievementWorld();
    OfflineManager* grants = OfflineManager::Instance();
    // Looks the record up again at each call. Record 1 belongs to the first offline definition, an
    // ItemGet one with key 1, so a report for that key has to move it.
    const auto counter = [] { return TheWorld().inv->getAchievementQuest(1)->_counter; };
    const int32_t before = counter();
    grants->UpdateAchievement(AchievementTypeEnum::ItemGet, 1, 1);
    ScanReport("ItemGet", 1, 1);
    // One report by the manager and one by the scan, each of value 1, must add up to 2. This shows
    // that both sides do the update and not just the search.
    if (counter() != before + 2) throw std::runtime_error("the reports do not advance the ItemGet record");

    constexpr int kCalls = 50;
    const size_t pairs = Short() ? 40 : 400;
    size_t sink = 0;
    bench::PairedFigures f;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs,
            [&] {
                // Both sides go through the keys 1 to 4 in the same order, so each pair reports
                // the same sequence and advances the same records.
                for (int i = 0; i < kCalls; ++i) sink += grants->UpdateAchievement(AchievementTypeEnum::ItemGet, 1 + i % 4, 1);
            },
            [&] {
                for (int i = 0; i < kCalls; ++i) sink += ScanReport("ItemGet", 1 + i % 4, 1);
            });
        benchmark::DoNotOptimize(sink);
    }
    // The ratio is the manager's time over the scan's, so its inverse says how many times faster
    // the manager is: a ratio of 0.05 is 20 times. A ratio of zero is reported as 0 instead of
    // being divided by.
    const double faster = f.medianRatio > 0 ? 1 / f.medianRatio : 0;
    state.counters["us_per_report"] = f.oursMedian / kCalls * 1e6;
    state.counters["scan_us_per_report"] = f.peerMedian / kCalls * 1e6;
    state.counters["times_faster_median"] = faster;
    state.counters["target_times_faster"] = 10;
    std::printf("Achievement/report: %.3f us per report (target <= 5); Achievement/scan %.3f us, %.1fx faster "
                "(median of paired ratios, target >= 10)\n",
                f.oursMedian / kCalls * 1e6, f.peerMedian / kCalls * 1e6, faster);
}
BENCHMARK(BM_Achievement_report)->Iterations(1)->Unit(benchmark::kMillisecond);

// The screen as a scene authors it, started, its rows cut to 60.
UIAchievementPanel* AchievementScreen() {
    engine::GameObject* root = UIObject("AchievementPanel", nullptr);
    // Kept inactive until the three grids and the row template are assigned, so the panel is not
    // enabled with missing references.
    root->SetActive(false);
    auto* panel = root->AddComponent<UIAchievementPanel>();
    // Makes a scroll view with a content object under the root. The lambda keeps a copy of the
    // root pointer, and it is used for the three lists below.
    const auto grid = [root](const char* name) {
        engine::GameObject* view = UIObject(name, root);
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetContent(static_cast<engine::RectTransform*>(UIObject("Content", view)->transform()));
        return engine::Ref<engine::ScrollRect>(scroll);
    };
    panel->m_DailyAchievementSlotGrid = grid("Daily");
    panel->m_StoryAchievementSlotGrid = grid("Story");
    panel->m_SpecialAchievementSlotGrid = grid("Special");
    engine::GameObject* row = UIObject("Row", root);
    row->SetActive(false);
    auto* slot = row->AddComponent<UIAchievementSlot>();
    slot->m_Title = engine::Ref<engine::UIText>(UIObject("Title", row)->AddComponent<engine::UIText>());
    slot->m_ProgressText = engine::Ref<engine::UIText>(UIObject("Progress", row)->AddComponent<engine::UIText>());
    slot->m_RewardQtyText = engine::Ref<engine::UIText>(UIObject("Qty", row)->AddComponent<engine::UIText>());
    slot->m_CashGroup = engine::Ref<engine::GameObject>(UIObject("Cash", row));
    panel->m_AchievementSlotTemplate = engine::Ref<UIAchievementSlot>(slot);
    root->SetActive(true);
    // Lets the panel start and build its rows; until then there is nothing to cut.
    engine::Application::StepFrame(1.0 / 60.0);
    // Rows are taken from the end, and each leaves the list together with its object, so no entry
    // for a destroyed row remains for UpdateAchievement to visit. A list of fewer than 60 is left
    // as it is, and the caller then stops with an error.
    while (panel->AchievementSlotList.size() > size_t(kPanelRows)) {
        engine::Object::Destroy(panel->AchievementSlotList.back()->gameObject());
        panel->AchievementSlotList.pop_back();
    }
    // Another frame clears away the destroyed rows here, so that this work does not fall into the
    // timed refreshes.
    engine::Application::StepFrame(1.0 / 60.0);
    return panel;
}

void BM_AchievementPanel_UpdateAchievement(benchmark::State& state) {
    // Has to come before the screen is built, because the definitions and records must exist when
    // the panel starts and makes its rows.
    AchievementWorld();
    UIAchievementPanel* panel = AchievementScreen();
    if (panel->AchievementSlotList.size() != size_t(kPanelRows)) throw std::runtime_error("the screen has no 60 rows");
    const size_t rounds = Short() ? 20 : 300;
    std::vector<double> times;
    for (auto _ : state) {
        // Starts each iteration with an empty list, so the median covers the rounds of the last
        // one alone.
        times.clear();
        for (size_t i = 0; i < rounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            panel->UpdateAchievement();
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const double median = bench::MedianOf(times) * 1e6;
    state.counters["us_per_refresh"] = median;
    state.counters["target_us"] = 500;
    std::printf("AchievementPanel/UpdateAchievement: %.1f us per refresh of %d rows (target <= 500)\n", median, kPanelRows);
}
BENCHMARK(BM_AchievementPanel_UpdateAchievement)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
