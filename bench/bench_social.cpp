// The friend client against the primitives it stands on, in the same run,
// as interleaved pairs (the figure is the median of the pair ratios; see
// PairedTiming.h):
// - FriendList/convert/200: 200 friend rows, each with a four-line packed
//   party, turned into snapshots (FriendDataToFriendAttrib) against
//   FriendList/create/200, the same 800 characters made with
//   createCharAttrib, set and asked for their battle point; target 1.5.
// - Request/sign: a signed request of ten pairs (BuildUrlWithParam) against
//   Request/md5, Hash::md5 of the same salted concatenation; target 2.
// - Manager/InitFriendList: one full load of the friend manager against the
//   stand-in friend world on 127.0.0.1, frame starts waiting for the
//   transfers as under --backend-peer; the figure is the median call
//   (median_ms) beside its target (50 ms), with no peer to pair it with.
// - Ladder/GetCalBattlePoint: 1000 randomised battle points of the element
//   match-ups against Ladder/plainFactor, the same draw, table lookup and
//   product in a bare loop; target 1.5, and at most 50 ns a call (ns_per_call
//   beside target_ns).
// - Ladder/eventReply/40: the ladder screen's handling of an event reply of
//   40 items in ten rank groups (grouping, sorting, a row per group with an
//   icon per item) on a fresh screen against Ladder/rowCopies, the same rows
//   and icons copied alone; target 1.5.
// - NewsPager/init/10x20: the news pager's pages built (InitNewsContent on
//   a shown window) for ten items of twenty pieces (text, link and pictured
//   image lines) against NewsPager/copies, the same 210 template copies
//   alone on a window of the same shape; target 1.5.
// - FriendListPanel/reload/50: the friend-list page redrawn with 50 friends
//   (rows torn down and built from the template, filled, counted) against
//   FriendListPanel/copies/50, the same 50 template copies alone; target 1.5.
// - RequestPanel/reload/60: the requests page redrawn with 60 requests (50
//   rows built, the count of all 60) against RequestPanel/copies/50; target 1.5.
//   Both sides of the two pages end their frame untimed, so the rows torn
//   down are gone before the next pair.
// - WorldBoss/redPoint/200: the lobby's red point test over two tables of
//   200 tiers, every one reached and taken (none open: both walks run to
//   their ends); the median of batches of calls (us_per_call) beside its
//   target (5 us), with no peer to pair it with.
// - WorldBossRewardPopup/update/200: the reward popup's list refreshed over
//   200 tiers of two rows with its rows and icons reused (rows set up,
//   sorted and placed) against WorldBossRewardPopup/copies/200, the first
//   fill's 200 row copies with their icons alone; target 1.5.
// - DigGold/countdownStep: one frame of the dig-gold countdown (the time
//   left and the gold so far, both texts through the formatter with the
//   game's text table); the figure is the median call (us_per_call) beside
//   its target (3 us), with no peer to pair it with.
// - ChallengePicker/reload/50: the friend-challenge picker redrawn with 25
//   recommended players and 25 friends (rows torn down and built, the
//   cool-down list read) against ChallengePicker/copies/50, the same 50
//   template copies alone; target 1.5.
// BD_BENCH_SHORT=1 runs fewer pairs and calls on the same inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PeerCounters.h"
#include "engine/core/app/Application.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/core/object/GameObject.h"
#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Hash.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "ui/widgets/UIInvItemSlot.h"
#include "profile/services/NetAgentUtil.h"
#include "social/friends/FriendAgents.h"
#include "social/friends/FriendManager.h"
#include "social/screens/ladder/UILadderBattlePanel.h"
#include "social/screens/ladder/UILadderPanel.h"
#include "social/screens/ladder/UILadderRewardItemSlot.h"
#include "social/news/NewsPanel.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "profile/services/ConnectionManager.h"
#include "tests/servers/backend/BackendServer.h"
#include "social/screens/friends/FriendScreens.h"
#include "social/screens/challenge/UIFriendChallengePanel.h"
#include "social/screens/diggold/UIFriendDigGoldPanel.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "social/screens/friends/UIFriendListPanel.h"
#include "social/screens/friends/UIFriendMsgListPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "profile/offline/WorldBossRewardData.h"
#include "social/screens/worldboss/UIWorldBossRewardPopup.h"
#include "social/screens/worldboss/UIWorldBossRewardSlot.h"
#include "social/screens/worldboss/WorldBossTiers.h"
#include "bench/PairedTiming.h"

namespace {

using bench::ShortRun;
using bench::TimeAgainstPeer;

// A profile holding the sample robots' ids, made once for the process.
struct Profile {
    // Declared first, so the application exists before the constructor body creates its first
    // object.
    engine::Application app;
    Inventory* inv = nullptr;
    Profile() {
        // Log entries are dropped, so writing them neither fills the benchmark's report nor adds
        // to the timed calls.
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        engine::GameObject* go = engine::GameObject::Create("Profile");
        // The object stays inactive while the tables are attached and filled, and is switched on
        // only at the end. Whatever runs on activation then finds the weapon and the characters
        // already in place.
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
        auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<InvItemInfo>();
        weapon->itemId = 4001;
        weapon->itemClass = InvItemClass::EQUIP;
        weapon->incUnitAttrib.phyAtk = 4;
        inv->invItemInfoRes->itemInfoArray.emplace_back(weapon);
        // The first id must agree with the first array entry. Characters are appended in id order
        // with no gap, so an entry's index is its id less 1001: character 1003 sits at index 2. A
        // new id belongs at the end of the run.
        inv->invItemInfoRes->firstInfoId = 4001;
        inv->charInfoRes->firstInfoId = 1001;
        for (int32_t id = 1001; id <= 1032; ++id) {
            auto* c = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
            c->charInfoId = id;
            c->initLevel = 1;
            // Hit points are the one starting value that differs between the characters: 1001 gets
            // 100 and 1032 gets 3200. The growth per level and the default weapon are the same for
            // the whole table.
            c->initUnitAttrib.hpMax = 100 * (id - 1000);
            c->incUnitAttrib.hpMax = 12;
            c->incUnitAttrib.phyAtk = 3;
            c->defaultWeaponInfo = weapon;
            inv->charInfoRes->charInfoArray.emplace_back(c);
        }
        go->SetActive(true);
        // One frame is run here so that work left over from the set-up does not fall into the
        // first timed call.
        engine::Application::StepFrame(1.0 / 60.0);
    }
};

// The profile is built on the first call and shared by every benchmark that asks for it. Changes
// made to the inventory or to the character table therefore stay for the benchmarks that run
// later, so each one sets the fields it depends on and some put them back at the end.
Profile& Kept() {
    static Profile* const profile = new Profile;  // never destroyed: see tests/fuzz/FuzzProfile.h
    return *profile;
}

// One character of a packed party. The gems count only when type is 1; for type 2 they are neither
// written into the packed text nor set on a character, and the zeros in that line merely fill the
// array.
struct Line {
    int32_t type, id, level, rare, weapon;
    std::array<int32_t, 4> gems;
};

// The party depends on the row number alone, so the packed text and the directly created
// characters can be built from the same numbers at different times. The differing remainders keep
// the rows varied: row 7 starts with character 1004 at level 17, rarity 2, weapon level 2 and a
// first gem of 0. The ids must stay within the profile's 1001 to 1032.
std::vector<Line> Lines(int row) {
    return {{1, 1001 + row % 4, 10 + row % 30, row % 5, 1 + row % 6, {row % 7, 1, 0, 2}},
            {1, 1010 + row % 3, 8 + row % 20, 1, 2, {0, 0, 3, 0}},
            {1, 1020, 5 + row % 10, 2, 3, {1, 1, 1, 1}},
            {2, 1003, 20, 3, 5, {0, 0, 0, 0}}};
}

// Each party line is comma-separated and ends with a newline. A type 1 line has nine numbers and a
// type 2 line only the first five: row 0 begins with "1,1001,10,0,1,0,1,0,2" and ends with
// "2,1003,20,3,5".
std::vector<FriendData> Rows() {
    std::vector<FriendData> rows;
    for (int r = 0; r < 200; ++r) {
        FriendData row;
        row.FriendCode = std::to_string(100000 + r);
        row.Nickname = "Player" + std::to_string(r);
        row.Level = 10 + r % 40;
        row.LastUpdateTime = "2026-12-20 09:30:00";
        std::string packed;
        for (const Line& l : Lines(r)) {
            packed += std::to_string(l.type) + ',' + std::to_string(l.id) + ',' + std::to_string(l.level) + ',' +
                      std::to_string(l.rare) + ',' + std::to_string(l.weapon);
            if (l.type == 1)
                for (int32_t g : l.gems) packed += ',' + std::to_string(g);
            packed += '\n';
        }
        row.PackedData = packed;
        rows.push_back(row);
    }
    return rows;
}

// Both sides add up battle points over the same 800 characters. The sums serve two ends: they keep
// the work from being optimised away, and they show before any timing that the two sides did the
// same job.
void BM_FriendListConvert(benchmark::State& state) {
    Profile& profile = Kept();
    const std::vector<FriendData> rows = Rows();
    int64_t convertedPoints = 0, createdPoints = 0;
    auto ours = [&] {
        int64_t points = 0;
        for (const FriendData& row : rows) {
            // The battle point is read from the field the conversion has filled, so computing it
            // is part of the conversion's own cost. The create side asks each character for it
            // instead.
            std::shared_ptr<FriendAttrib> f = FriendListAgent::FriendDataToFriendAttrib(row);
            points += f->m_RefBattlePoint;
        }
        convertedPoints = points;
        benchmark::DoNotOptimize(points);
    };
    // The values a packed line carries are set straight from the numbers, without any text to
    // split or parse. What the conversion costs beyond this side is therefore mostly the reading
    // of the packed rows and the building of the snapshots.
    auto create = [&] {
        int64_t points = 0;
        for (int r = 0; r < 200; ++r)
            for (const Line& l : Lines(r)) {
                std::shared_ptr<CharAttrib> c = CharAttrib::createCharAttrib(profile.inv->charInfoRes->getCharInfo(l.id), 0);
                c->level = l.level;
                c->charRare = l.rare;
                // A character may come without default weapon data, in which case the weapon level
                // has nowhere to go and is left out.
                if (c->defaultWeaponData) c->defaultWeaponData->modLevel = l.weapon;
                if (l.type == 1) c->charGemLevel = l.gems;
                points += c->GetBattlePoint();
            }
        createdPoints = points;
        benchmark::DoNotOptimize(points);
    };
    // One untimed round of each side comes first. If the sums differ, the two sides are not doing
    // equal work and their ratio would mean nothing, so the run stops here instead of reporting
    // it.
    ours();
    create();
    if (convertedPoints != createdPoints) throw std::runtime_error("the conversion and the plain creation disagree");
    TimeAgainstPeer(state, ours, create, "create", 1.5);
}
BENCHMARK(BM_FriendListConvert)->Name("FriendList/convert/200");

// A figure of its own for creating characters, 200 rows of four in each iteration. The ratio for
// the conversion does not come from here but from the create side timed in pairs with it.
void BM_FriendListCreate(benchmark::State& state) {
    Profile& profile = Kept();
    for (auto _ : state)
        for (int r = 0; r < 200; ++r)
            for (const Line& l : Lines(r)) {
                std::shared_ptr<CharAttrib> c = CharAttrib::createCharAttrib(profile.inv->charInfoRes->getCharInfo(l.id), 0);
                c->level = l.level;
                benchmark::DoNotOptimize(c->GetBattlePoint());
            }
}
BENCHMARK(BM_FriendListCreate)->Name("FriendList/create/200");

// Each key goes with the value at the same position, so the two arrays must stay in step, and the
// loop's limit of ten is their common length. The packedData value holds line breaks and commas,
// which gives the request something to escape besides plain words.
NetAgentUtil::Query TenPairs() {
    NetAgentUtil::Query query;
    const char* keys[] = {"type", "accountId", "password", "nickname", "level",
                          "vipLevel", "ladderRank", "leaderCharInfoId", "packedData", "versionNumber"};
    const char* values[] = {"uploadPlayerInfo", "9001", "pw1a2b3c4d", "Pilot 7", "30", "2", "17", "1001",
                            "1,1001,12,2,3\n1,1001,12,2,3,4,0,1,0\n2,1003,20,3,5\n", "1.0.37"};
    for (int i = 0; i < 10; ++i) NetAgentUtil::AddToDict(query, keys[i], values[i]);
    return query;
}

void BM_RequestSign(benchmark::State& state) {
    // The query is built once, outside the timed calls, so neither side pays for filling it. The
    // salt set next is shared static state that BM_ManagerInitFriendList also writes, which is why
    // this benchmark sets its own before timing.
    const NetAgentUtil::Query query = TenPairs();
    *NetAgentUtil::HASH_SALT = "salt-9chr";
    const std::string page = "http://127.0.0.1:8080/playeraction.php";
    auto ours = [&] { benchmark::DoNotOptimize(NetAgentUtil::BuildUrlWithParam(page, query, true)); };
    // The input is joined again in every call: the salt first, then the values in the query's own
    // order, without the keys. Joining it once beforehand would leave this side with the hash
    // alone, while the signing side has to join as well.
    auto md5 = [&] {
        std::string input = *NetAgentUtil::HASH_SALT;
        for (const auto& [key, value] : query) input += value;
        benchmark::DoNotOptimize(Hash::md5(input));
    };
    TimeAgainstPeer(state, ours, md5, "md5", 2.0);
}
BENCHMARK(BM_RequestSign)->Name("Request/sign");

void BM_RequestMd5(benchmark::State& state) {
    const NetAgentUtil::Query query = TenPairs();
    for (auto _ : state) {
        // The salt is written out here instead of being read from the shared static, so the result
        // does not depend on which benchmarks ran earlier.
        std::string input = "salt-9chr";
        for (const auto& [key, value] : query) input += value;
        benchmark::DoNotOptimize(Hash::md5(input));
    }
}
BENCHMARK(BM_RequestMd5)->Name("Request/md5");

// The manager is driven as the game drives it: a request is started, frames are stepped, and a
// callback reports the end. The server lives on this function's stack, so all calls to it must be
// over before the function returns.
void BM_ManagerInitFriendList(benchmark::State& state) {
    Profile& profile = Kept();
    const std::string build = BD_CONTENT_DIR "/config/build.json";
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend", backendpeer::BackendServer::SaltOf(build));
    server.SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(build));
    server.UseFriendWorld(std::make_unique<backendpeer::FriendWorld>(BD_CONTENT_DIR "/backend/friend/world.json"));
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // needed to keep the rest from using a server that is not running.
    if (!server.Start()) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    *NetAgentUtil::HASH_SALT = backendpeer::BackendServer::FriendSaltOf(build);
    // The address is taken only after the server has started, and requests made from here on go to
    // it until the configuration is loaded again below.
    GameConfig::UseBackendBase(server.BaseUrl());
    // With this on, the start of a frame waits for the transfers, so the loop below does not use
    // up its frames while the replies are still on their way.
    engine::HttpRequest::SetFrameStartWaits(true);
    profile.inv->playerUniqueId = "5001";  // the seed's player "Ad Min"
    profile.inv->playerUniquePw = "pw-admin-5001";
    FriendManager* friends = FriendManager::Instance();
    // One complete load. The code stays empty until the callback stores a result, and the loop
    // steps at most 100 frames while it waits. An empty optional does not compare equal to
    // NET_SUCCESS, so a load that never answers counts as failed, just like one that answers with
    // an error.
    auto call = [&] {
        std::optional<FriendNetCode> code;
        friends->InitFriendList([&](FriendNetCode c) { code = c; });
        for (int frame = 0; frame < 100 && !code; ++frame) engine::Application::StepFrame(1.0 / 60.0);
        return code == FriendNetCode::NET_SUCCESS;
    };
    bench::TimeCalls(state, call, "the friend lists did not load", 50.0);
    // The configuration is read from the build file again because the server whose address was set
    // above ends with this function.
    GameConfig::Load(build);
}
// With manual time the library reports the durations handed to it and not the length of the whole
// loop. The number of iterations is fixed because each one is a full exchange with the server, too
// slow to let the library search for a count by itself.
BENCHMARK(BM_ManagerInitFriendList)
    ->Name("Manager/InitFriendList")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(ShortRun() ? 10 : 100);

// --- the ladder -------------------------------------------------------------------

constexpr int kPoints = 1000;  // battle points per timed side

// Attacker and defender pairs covering every element match-up and NONE.
std::vector<std::pair<std::shared_ptr<CharAttrib>, std::shared_ptr<CharAttrib>>> MatchUps() {
    // Six characters, one for each element value from 0 to 5, give 36 ordered pairs. Attacker a
    // and defender d stand at index 6 * a + d, so pair 8 is element 1 attacking element 2. Order
    // matters, as the factor depends on who attacks.
    Profile& profile = Kept();
    std::vector<std::shared_ptr<CharAttrib>> chars;
    for (int e = 0; e <= 5; ++e) {
        CharInfo* info = profile.inv->charInfoRes->getCharInfo(1001 + e);
        // The element is written into the shared table entries of characters 1001 to 1006, where
        // it stays after this call. Calling again writes the same values, so the two ladder
        // benchmarks see the same match-ups in either order.
        info->defaultDamageElementType = static_cast<DamageElementType>(e);
        chars.push_back(CharAttrib::createCharAttrib(info, 0));
    }
    std::vector<std::pair<std::shared_ptr<CharAttrib>, std::shared_ptr<CharAttrib>>> pairs;
    for (const auto& a : chars)
        for (const auto& d : chars) pairs.emplace_back(a, d);
    return pairs;
}

using MatchUpList = std::vector<std::pair<std::shared_ptr<CharAttrib>, std::shared_ptr<CharAttrib>>>;

// The bare loop: the same draw, the factor table by the same match-up rule and the product.
int64_t PlainFactorSum(const MatchUpList& pairs, const UILadderBattlePanel& tables) {
    // Both loops start the generator from the same seed. Their sums can agree only if each side
    // then draws the same number of times, in the same order and over the same range.
    engine::Random::InitState(7);
    int64_t sum = 0;
    for (int i = 0; i < kPoints; ++i) {
        // The 36 pairs are gone through in turn: 1000 points make 27 full rounds and 28 pairs
        // more, so every match-up is met.
        const auto& [a, d] = pairs[size_t(i) % pairs.size()];
        // The draw is made before the elements are looked at, once for every point, so a match-up
        // without an element uses up a random number like the others. Skipping it there would
        // shift all later draws.
        const size_t k = size_t(engine::Random::Range(0, 3));
        const int ea = int(a->charInfo->defaultDamageElementType), ed = int(d->charInfo->defaultDamageElementType);
        // Elements 1 to 5 form a ring in which each beats the one just below it, and 1 beats 5. So
        // 2 against 1 gives 1 and 1 against 5 gives -4, both a counter; 1 against 2 gives -1 and 5
        // against 1 gives 4, both being countered. Differences of 2 or 3 either way take the base
        // table, as does any pair with element 0.
        const int diff = ea - ed;
        const int32_t factor = ea == 0 || ed == 0          ? tables.BASE_RANDOM[k]
                               : diff == 1 || diff == -4   ? tables.COUNTER_RANDOM[k]
                               : diff == -1 || diff == 4   ? tables.BEING_COUNTER_RANDOM[k]
                                                           : tables.BASE_RANDOM[k];
        // The factor is a percentage. The product is widened to 64 bits first, and the division
        // drops the remainder: a point of 1001 with a factor of 115 gives 115115 / 100 = 1151. The
        // rounding has to match the panel's for each point, or the sums drift apart.
        sum += int64_t(1000 + i) * factor / 100;
    }
    return sum;
}

// The panel's randomised battle points over the same loop.
int64_t CalSum(const MatchUpList& pairs, const UILadderBattlePanel& panel) {
    // The same seed, pair order and base points as in PlainFactorSum. A change to the loop here
    // has to be made there too, since the benchmark compares the two sums.
    engine::Random::InitState(7);
    int64_t sum = 0;
    for (int i = 0; i < kPoints; ++i) {
        const auto& [a, d] = pairs[size_t(i) % pairs.size()];
        sum += panel.GetCalBattlePoint(1000 + i, a.get(), d.get());
    }
    return sum;
}

void BM_LadderGetCalBattlePoint(benchmark::State& state) {
    Kept();
    const MatchUpList pairs = MatchUps();
    // The panel stands alone, without the rest of its screen. The measured side calls its method
    // and the plain side reads its factor tables, so both work from the same numbers.
    UILadderBattlePanel* panel = engine::GameObject::Create("Ready")->AddComponent<UILadderBattlePanel>();
    int64_t oursSum = 0, plainSum = 0;
    auto ours = [&] {
        oursSum = CalSum(pairs, *panel);
        benchmark::DoNotOptimize(oursSum);
    };
    auto plain = [&] {
        plainSum = PlainFactorSum(pairs, *panel);
        benchmark::DoNotOptimize(plainSum);
    };
    // Each side runs once untimed, and the sums over all 1000 points must be equal before the
    // timing starts. This also guards the match-up rule written out in PlainFactorSum: should the
    // panel's rule change, the run stops here.
    ours();
    plain();
    if (oursSum != plainSum) throw std::runtime_error("the battle points and the plain factors disagree");
    TimeAgainstPeer(state, ours, plain, "plainFactor", 1.5);
    // This must come after TimeAgainstPeer, which fills ours_us with the microseconds for a whole
    // pass. Times 1000 for nanoseconds and divided by the points in a pass, 30 us becomes 30 ns a
    // call.
    state.counters["ns_per_call"] = state.counters["ours_us"] * 1000.0 / kPoints;
    state.counters["target_ns"] = 50;
    engine::Object::Destroy(panel->gameObject());
}
BENCHMARK(BM_LadderGetCalBattlePoint)->Name("Ladder/GetCalBattlePoint");

void BM_LadderPlainFactor(benchmark::State& state) {
    Kept();
    const MatchUpList pairs = MatchUps();
    UILadderBattlePanel* tables = engine::GameObject::Create("Ready")->AddComponent<UILadderBattlePanel>();
    for (auto _ : state) benchmark::DoNotOptimize(PlainFactorSum(pairs, *tables));
    engine::Object::Destroy(tables->gameObject());
}
BENCHMARK(BM_LadderPlainFactor)->Name("Ladder/plainFactor");

// A null parent makes a root object; otherwise the new object is placed under the parent. The
// RectTransform is asked for at creation because these are interface objects.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

// The ladder screen's reward parts: the row template with its icon template
// (quantity and name labels) and the container, under one root.
struct LadderRows {
    engine::GameObject* root = nullptr;
    UILadderPanel* screen = nullptr;
    LadderRows() {
        root = Rect("LadderPanel", nullptr);
        // The root is kept inactive until all references are set, so the screen is not activated
        // with its templates or containers still missing.
        root->SetActive(false);
        screen = root->AddComponent<UILadderPanel>();
        screen->m_RewardItemSlotParent = Rect("Rewards", root);
        engine::GameObject* row = Rect("RowTemplate", root);
        // The row and icon templates are hidden so that they are not part of the visible list.
        // Their copies start out hidden too, which is why the copying side activates each one it
        // makes.
        row->SetActive(false);
        auto* slot = row->AddComponent<UILadderRewardItemSlot>();
        slot->m_RankText = Rect("RankText", row)->AddComponent<engine::UIText>();
        slot->m_ItemGroupParent = Rect("Items", row);
        engine::GameObject* icon = Rect("ItemTemplate", row);
        icon->SetActive(false);
        auto* item = icon->AddComponent<UIInvItemSlot>();
        item->m_ItemQty = Rect("Qty", icon)->AddComponent<engine::UIText>();
        slot->m_InvItemSlotTemplate = item;
        screen->m_RewardItemSlotTemplate = slot;
        root->SetActive(true);
        // The group list starts out empty and is filled by the reply. Its size is what the
        // benchmark checks at the end.
        screen->m_RewardItemGroup = std::make_shared<std::vector<UILadderPanel::LadderRankRewardGroup>>();
    }
    // The templates, the containers and the copied rows all hang below the root, so destroying it
    // takes the whole screen along.
    ~LadderRows() { engine::Object::Destroy(root); }
};

// A reply built by hand, so the benchmark times the handling alone, with no request and no parsing
// of an answer.
std::unique_ptr<LadderAgent> EventReply40() {
    auto agent = std::make_unique<LadderAgent>();
    agent->m_EventDetail = std::make_shared<LadderDetailData>();
    agent->m_EventDetail->EventId = 3;
    agent->m_EventDetail->RankDecay = 2;
    agent->m_EventDetail->RankCrystalReward = 50;
    agent->m_EventDetail->DayTryCount = 5;
    for (int i = 0; i < 40; ++i) {
        LadderItemData item;
        item.ResourceType = std::string(i % 2 ? "cash" : "goldcoin");
        item.Qty = 100 + i;
        // The integer division puts four neighbours on one rank: items 0 to 3 get rank 1, items 4
        // to 7 rank 5, and items 36 to 39 rank 37. Each group holds both resource types, as these
        // alternate from item to item.
        item.Rank = 1 + 4 * (i / 4);  // ten groups of four
        agent->itemInfoArray.push_back(item);
    }
    return agent;
}

void BM_LadderEventReply(benchmark::State& state) {
    Profile& profile = Kept();
    // The event id equals the one in the reply from EventReply40, so the reply belongs to the
    // event the profile is in.
    profile.inv->ladderEventId = 3;
    profile.inv->ladderRank = 40;
    const std::unique_ptr<LadderAgent> agent = EventReply40();
    std::unique_ptr<LadderRows> oursRows, peerRows;
    // Gives a side a screen without rows. The old one is destroyed first and a frame is stepped so
    // that it is really gone; only then is the new one built. Without this the second reply would
    // meet the rows of the first, and the figure would include their removal.
    auto fresh = [](std::unique_ptr<LadderRows>& rows) {
        rows.reset();
        engine::Application::StepFrame(1.0 / 60.0);  // the last copies go
        rows = std::make_unique<LadderRows>();
    };
    // The pointer is captured by reference, so each call works on the screen that was prepared
    // last and not on the first one.
    auto ours = [&] { oursRows->screen->OnLadderReply(true, *agent); };
    // The same rows and icons copied alone: no grouping, sorting or texts.
    auto copies = [&] {
        UILadderPanel* s = peerRows->screen;
        UILadderRewardItemSlot* row = s->m_RewardItemSlotTemplate.Get();
        UIInvItemSlot* icon = row->m_InvItemSlotTemplate.Get();
        // Ten rows of four icons match the groups the reply produces, which makes 50 copies in
        // all. A change to the number of items or ranks in EventReply40 has to be followed here.
        for (int g = 0; g < 10; ++g) {
            auto* copy = static_cast<UILadderRewardItemSlot*>(
                engine::InstantiateComponent(row, s->m_RewardItemSlotParent.Get()->transform()));
            copy->gameObject()->SetActive(true);
            for (int i = 0; i < 4; ++i) {
                auto* c = static_cast<UIInvItemSlot*>(
                    engine::InstantiateComponent(icon, copy->m_ItemGroupParent.Get()->transform()));
                c->gameObject()->SetActive(true);
            }
        }
    };
    // The library's own loop times the reply alone, with the clock stopped while the screen is
    // replaced. The ratio comes from the separate paired run below.
    for (auto _ : state) {
        state.PauseTiming();
        fresh(oursRows);
        state.ResumeTiming();
        ours();
    }
    // Each side has its own preparation, run before its timed call, so neither pays for building
    // or dropping a screen.
    const bench::PairedFigures f = bench::TimePairs(
        ShortRun() ? 10 : 200, [&] { fresh(oursRows); }, ours, [&] { fresh(peerRows); }, copies);
    state.counters["ours_us"] = f.oursMedian * 1e6;
    state.counters["rowCopies_us"] = f.peerMedian * 1e6;
    state.counters["vs_rowCopies_median"] = f.medianRatio;
    state.counters["vs_rowCopies_target_max"] = 1.5;
    // Looks at the screen of the last round. Had the reply been turned down, hardly any rows would
    // have been made and the time would look far too good.
    if (oursRows->screen->m_RewardItemGroup->size() != 10) state.SkipWithError("the reply did not make ten groups");
    oursRows.reset();
    peerRows.reset();
}
BENCHMARK(BM_LadderEventReply)->Name("Ladder/eventReply/40")->Iterations(ShortRun() ? 5 : 50);
// The pager's window: templates first in their containers, inactive.
struct PagerWindow {
    engine::GameObject* window = nullptr;
    NewsPanel* pager = nullptr;
};

// Makes an interface object under the given parent, or a root object when the parent is null.
engine::GameObject* UiChild(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

PagerWindow MakePagerWindow() {
    PagerWindow w;
    w.window = UiChild(nullptr, "NewsPanel");
    // The window stays inactive while its parts are put together, so the pager does not start on
    // templates that are not there yet. Prepared shows it later.
    w.window->SetActive(false);
    w.pager = w.window->AddComponent<NewsPanel>();
    engine::GameObject* content = UiChild(w.window, "Content");
    w.pager->m_TextTemplate = engine::Ref<engine::UIText>(UiChild(content, "Text")->AddComponent<engine::UIText>());
    engine::GameObject* link = UiChild(content, "Link");
    w.pager->m_LinkTextTemplate = engine::Ref<engine::UIText>(link->AddComponent<engine::UIText>());
    // Only the link template is hidden at this stage. The other three are hidden by Prepared,
    // after the window has been shown.
    link->SetActive(false);
    engine::GameObject* image = UiChild(content, "Image");
    image->AddComponent<engine::RawImage>();
    image->AddComponent<engine::LayoutElement>();
    w.pager->m_ImageBtnTemplate = engine::Ref<engine::Button>(image->AddComponent<engine::Button>());
    engine::GameObject* toggles = UiChild(w.window, "Toggles");
    auto* group = toggles->AddComponent<engine::ToggleGroup>();
    auto* toggle = UiChild(toggles, "Toggle")->AddComponent<engine::Toggle>();
    // The template already belongs to the group under its parent, so the page toggles copied from
    // it come with a group set.
    toggle->m_Group = engine::Ref<engine::ToggleGroup>(group);
    w.pager->m_PageToggleTemplate = engine::Ref<engine::Toggle>(toggle);
    return w;
}

// Ten items of twenty pieces on the manager: text, link and pictured image lines in turn.
void SetPagerNews() {
    // One picture serves all image pieces and is kept for the life of the process, since the news
    // list stays on the manager after this function has returned.
    static std::shared_ptr<engine::Texture2D> picture = std::make_shared<engine::Texture2D>(64, 40);
    // A manager that is already registered is used again, and one is created only when there is
    // none. Its news list is replaced as a whole, so repeated calls do not add up.
    ConnectionManager* manager = ConnectionManager::Registered();
    if (!manager) manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    std::vector<std::shared_ptr<NewsDataFormatted>> items;
    for (int j = 0; j < 10; ++j) {
        auto item = std::make_shared<NewsDataFormatted>();
        for (int i = 0; i < 20; ++i) {
            auto piece = std::make_shared<NewsContent>();
            // Twenty pieces in turns of three make 7 texts, 7 links and 6 images an item. Over ten
            // items that is 70, 70 and 60 pieces, and with one page toggle an item the total is
            // the 210 copies both sides must make.
            piece->Type = static_cast<NewsContentEnum>(i % 3);
            piece->Text = i % 3 == 2 ? "http://brawlden.example/" + std::to_string(i) : "line " + std::to_string(i);
            if (i % 3 == 2) {
                piece->ImageOwner = picture;
                piece->Image = engine::Ref<engine::Texture2D>(picture.get());
            }
            item->NewsContentList.push_back(std::move(piece));
        }
        items.push_back(std::move(item));
    }
    manager->NewsDataFormattedList = std::move(items);
}

// A window shown with its pager switched off and three templates hidden,
// as the pager's activation leaves it just before it builds its pages.
PagerWindow Prepared() {
    PagerWindow w = MakePagerWindow();
    // The pager is switched off before the window is shown. In the opposite order, showing the
    // window could already start the pager, and the timed call would no longer be the first to
    // build the pages.
    w.pager->SetEnabled(false);
    w.window->SetActive(true);
    w.pager->m_TextTemplate->gameObject()->SetActive(false);
    w.pager->m_ImageBtnTemplate->gameObject()->SetActive(false);
    w.pager->m_PageToggleTemplate->gameObject()->SetActive(false);
    return w;
}

void BM_NewsPagerInit(benchmark::State& state) {
    Kept();
    SetPagerNews();
    PagerWindow ours, peer;
    size_t built = 0, copied = 0;
    // The null test covers the first round, when no window exists yet. The window is destroyed at
    // once, without waiting for the end of a frame, and the struct is emptied so that no pointer
    // to a destroyed object remains.
    auto drop = [](PagerWindow& w) {
        if (w.window) engine::Object::DestroyImmediate(w.window);
        w = {};
    };
    auto prepareOurs = [&] {
        drop(ours);
        ours = Prepared();
    };
    auto runOurs = [&] {
        ours.pager->InitNewsContent();
        // The count takes each page to hold twenty pieces: 10 pages * 20 + 10 toggles = 210. It
        // checks the number of pages and toggles, not the pieces inside a page.
        built = ours.pager->Pages().size() * 20 + ours.pager->PageToggles().size();
        benchmark::DoNotOptimize(built);
    };
    auto preparePeer = [&] {
        drop(peer);
        peer = Prepared();
    };
    auto runPeer = [&] {
        // The order follows the piece types in SetPagerNews: remainder 0 is a text, 1 a link and 2
        // an image. Both sides therefore copy each template equally often.
        engine::GameObject* templates[] = {peer.pager->m_TextTemplate->gameObject(),
                                           peer.pager->m_LinkTextTemplate->gameObject(),
                                           peer.pager->m_ImageBtnTemplate->gameObject()};
        size_t n = 0;
        for (int j = 0; j < 10; ++j) {
            for (int i = 0; i < 20; ++i, ++n) {
                engine::GameObject* original = templates[i % 3];
                // The copy goes under the same parent as its template. Only the toggle copies
                // below are activated; the copied pieces stay as hidden as their templates.
                engine::Instantiate(original, original->transform()->parent());
            }
            engine::GameObject* toggle = peer.pager->m_PageToggleTemplate->gameObject();
            engine::Instantiate(toggle, toggle->transform()->parent())->SetActive(true);
            ++n;
        }
        copied = n;
        benchmark::DoNotOptimize(copied);
    };
    // One untimed round of each side compares the object counts. Unequal counts would make the
    // ratio meaningless, so the run ends here.
    prepareOurs();
    runOurs();
    preparePeer();
    runPeer();
    if (built != copied) throw std::runtime_error("the pager and the plain copies made different numbers of objects");
    for (auto _ : state) {
        state.PauseTiming();
        // Every build needs a new window, because pages from an earlier call would otherwise still
        // be there. The clock is stopped meanwhile, as making the window is not part of the
        // figure.
        prepareOurs();
        state.ResumeTiming();
        runOurs();
    }
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 10 : 100, prepareOurs, runOurs, preparePeer, runPeer);
    state.counters["ours_us"] = f.oursMedian * 1e6;
    state.counters["copies_us"] = f.peerMedian * 1e6;
    state.counters["vs_copies_median"] = f.medianRatio;
    state.counters["vs_copies_target_max"] = 1.5;
    drop(ours);
    drop(peer);
}
BENCHMARK(BM_NewsPagerInit)->Name("NewsPager/init/10x20")->Iterations(5);

void BM_NewsPagerCopies(benchmark::State& state) {
    Kept();
    for (auto _ : state) {
        // Making and destroying the window happens with the clock stopped. Each iteration gets a
        // new window, so copies do not pile up under one container and slow the later iterations.
        state.PauseTiming();
        PagerWindow w = Prepared();
        engine::GameObject* text = w.pager->m_TextTemplate->gameObject();
        state.ResumeTiming();
        for (int n = 0; n < 210; ++n) engine::Instantiate(text, text->transform()->parent());
        state.PauseTiming();
        engine::Object::DestroyImmediate(w.window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewsPagerCopies)->Name("NewsPager/copies")->Iterations(5);


// ---- the friend pages -----------------------------------------------------

engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}
engine::UIText* Label(const std::string& name, engine::GameObject* parent) {
    return UiObject(name, parent)->AddComponent<engine::UIText>();
}
// The face component and the picture it shows sit on the same object.
UIFaceIcon* Face(engine::GameObject* parent) {
    engine::GameObject* go = UiObject("Face", parent);
    UIFaceIcon* face = go->AddComponent<UIFaceIcon>();
    face->m_FaceIcon = go->AddComponent<engine::RawImage>();
    return face;
}

// The two pages' row templates, inactive under `root`.
UIFriendSelectBox* FriendRowTemplate(engine::GameObject* root) {
    engine::GameObject* row = UiObject("Row", root);
    UIFriendSelectBox* tmpl = row->AddComponent<UIFriendSelectBox>();
    tmpl->m_FaceIcon = Face(row);
    tmpl->m_LevelText = Label("Level", row);
    tmpl->m_NameText = Label("Name", row);
    tmpl->m_BPText = Label("BattlePoint", row);
    tmpl->m_SelectedMask = UiObject("Selected", row);
    // The row is hidden after its parts are attached. It serves only as the source for copies, and
    // the same builder is used by the friend list, the challenge picker and their copy benchmarks.
    row->SetActive(false);
    return tmpl;
}
UIFriendRequestSelectBox* RequestRowTemplate(engine::GameObject* root) {
    engine::GameObject* row = UiObject("Row", root);
    UIFriendRequestSelectBox* tmpl = row->AddComponent<UIFriendRequestSelectBox>();
    tmpl->m_FaceIcon = Face(row);
    tmpl->m_NameText = Label("Name", row);
    row->SetActive(false);
    return tmpl;
}

// A page's template copies alone: the last copies torn down, then 50
// copies under the grid, as the pages place them.
template <class Row>
void CopiesAlone(Row* tmpl, engine::Transform* grid) {
    // The teardown belongs to the measured work, because a page's redraw removes its old rows as
    // well. On the first call the grid is empty and there is nothing to remove. The names are
    // numbers from 100000 upwards, the same as the friend codes the pages' benchmarks use.
    friend_screens::DestroyRowsBelow<Row>(grid);
    for (int i = 0; i < 50; ++i) friend_screens::CopyRow(tmpl, grid, std::to_string(100000 + i));
}

// The page's redraw against its copies alone, each side's frame ended
// untimed; `built` checks the page's first redraw.
template <class Page, class Row, class Built>
void TimePage(benchmark::State& state, Page* page, Row* tmpl, Built built) {
    // The copies get a grid of their own, so they never mix with the rows the page counts and
    // removes. As it lies below the page's object, it goes away together with the page.
    engine::Transform* copies = UiObject("CopiesGrid", page->gameObject())->transform();
    auto ours = [&] { page->ReloadDisplay(); };
    auto peer = [&] { CopiesAlone(tmpl, copies); };
    auto endFrame = [] { engine::Application::StepFrame(1.0 / 60.0); };
    // The first redraw is left out of the figures. It lets the row check run, and it gives every
    // later redraw a full set of old rows to tear down, as in normal use.
    ours();
    if (!built()) throw std::runtime_error("the page did not build its rows");
    for (auto _ : state) {
        ours();
        endFrame();
    }
    // Ending the frame is the preparation for both sides. Rows torn down in one call are thereby
    // gone before the next timed call, and their removal counts for neither side.
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 20 : 200, endFrame, ours, endFrame, peer);
    state.counters["ours_us"] = f.oursMedian * 1e6;
    state.counters["copies_us"] = f.peerMedian * 1e6;
    state.counters["vs_copies_median"] = f.medianRatio;
    state.counters["vs_copies_target_max"] = 1.5;
    // The page is destroyed here, so a caller must not use its page pointer once this function has
    // returned. The lists on the friend manager are left alone and remain the caller's to clear.
    engine::Object::DestroyImmediate(page->gameObject());
}

// The copies alone, each frame ended.
template <class Row>
void TimeCopies(benchmark::State& state, Row* (*makeTemplate)(engine::GameObject*)) {
    // The template comes from a function, so one loop serves the friend rows and the request rows.
    // The frame ends inside the timed loop here, unlike in the paired figures, so this number
    // includes the removal of the old copies.
    Kept();
    engine::GameObject* root = UiObject("Copies", nullptr);
    Row* tmpl = makeTemplate(root);
    engine::Transform* grid = UiObject("Grid", root)->transform();
    for (auto _ : state) {
        CopiesAlone(tmpl, grid);
        engine::Application::StepFrame(1.0 / 60.0);
    }
    engine::Object::DestroyImmediate(root);
}

void BM_FriendListPanelReload(benchmark::State& state) {
    Profile& profile = Kept();
    FriendManager* friends = FriendManager::Instance();
    // The lists are filled by hand, so the manager is marked ready without any load from a server.
    // It is a single shared object, which is why the list is cleared first: friends left by
    // another benchmark would change the row count.
    friends->m_IsReady = true;
    friends->m_FriendList.clear();
    for (int i = 0; i < 50; ++i) {
        auto f = std::make_shared<FriendAttrib>();
        f->m_PlayerName = "Player " + std::to_string(i);
        f->m_PlayerFriendCode = std::to_string(100000 + i);
        f->m_PlayerLevel = 10 + i % 40;
        for (const Line& l : Lines(i))
            f->m_PartyList.push_back(CharAttrib::createCharAttrib(profile.inv->charInfoRes->getCharInfo(l.id), 0));
        // The battle point is computed after the whole party is in place, since it is derived from
        // the party's members.
        f->RecalBattlePoint();
        friends->m_FriendList.push_back(f);
    }
    engine::GameObject* root = UiObject("FdListPage", nullptr);
    UIFriendListPanel* page = root->AddComponent<UIFriendListPanel>();
    page->m_FriendSelectBoxTemplate = FriendRowTemplate(root);
    page->m_FriendListGrid = UiObject("Grid", root)->transform();
    page->m_FriendCount = Label("Count", root);
    page->m_EmptyListHints = UiObject("EmptyHint", root);
    // The check asks for exactly one row for each friend before the timing starts.
    TimePage(state, page, page->m_FriendSelectBoxTemplate.Get(), [&] { return page->Rows().size() == 50; });
}
BENCHMARK(BM_FriendListPanelReload)->Name("FriendListPanel/reload/50");

void BM_FriendListPanelCopies(benchmark::State& state) { TimeCopies(state, &FriendRowTemplate); }
BENCHMARK(BM_FriendListPanelCopies)->Name("FriendListPanel/copies/50");

void BM_RequestPanelReload(benchmark::State& state) {
    Kept();
    FriendManager* friends = FriendManager::Instance();
    friends->m_IsReady = true;
    // Requests left over from earlier work would change both the rows and the count text, so the
    // list starts empty.
    friends->m_FriendRequestList.clear();
    for (int i = 0; i < 60; ++i) {
        auto r = std::make_shared<FriendRequestAttrib>();
        r->m_PlayerName = "Sender " + std::to_string(i);
        r->m_PlayerFriendCode = std::to_string(300000 + i);
        // The remainders 32 to 39 give the ids 1033 to 1040, past the last character at 1032.
        // Eight of the sixty requests thus have a face that cannot be found, and the redraw has to
        // cope with them.
        r->m_FaceCharInfoId = 1001 + i % 40;  // some outside the table
        friends->m_FriendRequestList.push_back(r);
    }
    engine::GameObject* root = UiObject("MsgListPage", nullptr);
    UIFriendMsgListPanel* page = root->AddComponent<UIFriendMsgListPanel>();
    page->m_FriendRequestSelectBoxTemplate = RequestRowTemplate(root);
    page->m_FriendMsgListGrid = UiObject("Grid", root)->transform();
    page->m_RequestCount = Label("Count", root);
    page->m_EmptyListHints = UiObject("EmptyHint", root);
    // Sixty requests are more than the page shows: it must stop at 50 rows and still count them
    // all, hence "60/50". The peer's 50 copies match the rows built and not the requests held.
    TimePage(state, page, page->m_FriendRequestSelectBoxTemplate.Get(),
             [&] { return page->Rows().size() == 50 && page->m_RequestCount->text() == "60/50"; });
}
BENCHMARK(BM_RequestPanelReload)->Name("RequestPanel/reload/60");

void BM_RequestPanelCopies(benchmark::State& state) { TimeCopies(state, &RequestRowTemplate); }
BENCHMARK(BM_RequestPanelCopies)->Name("RequestPanel/copies/50");

// --- world boss ---------------------------------------------------------------

// A table of 200 tiers 100 points apart, each with a cash and a gold-coin row.
WorldBossRewardMap Tiers200() {
    // The tiers are stored in rising order of their threshold, from 100 to 20000. Tier 3, for
    // example, has the threshold 300 and two rows of quantity 3, one cash and one goldcoin.
    auto map = std::make_shared<std::vector<std::pair<int32_t, OfflineRows<WorldBossRewardData>>>>();
    for (int32_t i = 1; i <= 200; ++i) {
        OfflineRows<WorldBossRewardData> rows;
        for (const char* type : {"cash", "goldcoin"}) {
            auto row = std::make_shared<WorldBossRewardData>();
            row->ResourceType = std::string(type);
            row->Qty = i;
            row->Damage = i * 100;
            rows.push_back(row);
        }
        map->emplace_back(i * 100, std::move(rows));
    }
    return map;
}

void BM_WorldBossRedPoint(benchmark::State& state) {
    Kept();
    const WorldBossRewardMap top = Tiers200(), acc = Tiers200();
    std::map<int32_t, bool> taken;
    // The two tables have the same thresholds, so one record of taken tiers covers both.
    for (const auto& [threshold, rows] : *top) taken[threshold] = true;
    // 1 << 30 is 1073741824, far above the highest threshold of 20000 and still within 32 bits.
    const int32_t points = 1 << 30;  // every tier reached
    // The second table is looked at only when the first has no open tier. With every tier taken,
    // the first test is false and both tables are walked, which is the longest path. The check
    // below makes sure of this, as a single open tier would cut the walk short.
    auto redPoint = [&] { return worldboss::TierOpen(top, points, taken) || worldboss::TierOpen(acc, points, taken); };
    if (redPoint()) throw std::runtime_error("a tier is open");
    for (auto _ : state) benchmark::DoNotOptimize(redPoint());
    constexpr int kCalls = 1000;
    std::vector<double> batches;
    // A single call is too short to time by itself, so 1000 calls share one pair of clock readings
    // and the batch gives an average. The number of batches is odd, 5 or 51, so the middle element
    // after sorting is the true median.
    for (int b = 0; b < (ShortRun() ? 5 : 51); ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(redPoint());
        batches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls);
    }
    std::sort(batches.begin(), batches.end());
    state.counters["us_per_call"] = batches[batches.size() / 2] * 1e6;
    state.counters["target_us"] = 5;
}
BENCHMARK(BM_WorldBossRedPoint)->Name("WorldBoss/redPoint/200");

// A scroll view with its content.
engine::ScrollRect* ScrollView(const std::string& name, engine::GameObject* parent) {
    auto* view = UiObject(name, parent)->AddComponent<engine::ScrollRect>();
    // The cast holds because UiObject creates its objects with a RectTransform.
    view->SetContent(static_cast<engine::RectTransform*>(UiObject("Content", view->gameObject())->transform()));
    return view;
}

// The popup's list and its row template (title, get button, an icon view
// with its icon template), inactive templates under the popup.
UIWorldBossRewardPopup* RewardPopup() {
    engine::GameObject* root = UiObject("RewardPopup", nullptr);
    auto* popup = root->AddComponent<UIWorldBossRewardPopup>();
    popup->m_ScrollRect = ScrollView("List", root);
    engine::GameObject* row = UiObject("Row", root);
    auto* slot = row->AddComponent<UIWorldBossRewardSlot>();
    slot->m_SlotTilteText = Label("Title", row);
    engine::GameObject* button = UiObject("Get", row);
    button->AddComponent<engine::Image>();
    slot->m_GetBtn = button->AddComponent<engine::Button>();
    slot->m_ItemRect = ScrollView("Items", row);
    engine::GameObject* icon = UiObject("Icon", row);
    auto* iconSlot = icon->AddComponent<UIInvItemSlot>();
    iconSlot->m_ItemQty = Label("Qty", icon);
    iconSlot->m_ItemName = Label("Name", icon);
    // The icon template is a child of the row template, and both are hidden. Whoever copies them
    // has to activate the row and each icon separately.
    icon->SetActive(false);
    slot->m_ItemSlotTemplate = iconSlot;
    row->SetActive(false);
    popup->m_SlotTemplate = slot;
    return popup;
}

// The first fill's copies alone: each of 200 rows and its two icons copied
// under `copies`.
void CopyRows200(const UIWorldBossRewardPopup* popup, engine::Transform* copies) {
    UIWorldBossRewardSlot* row = popup->m_SlotTemplate.Get();
    // The icon is taken from the original row template and not from the copies, so all 400 icons
    // have the same source.
    UIInvItemSlot* icon = row->m_ItemSlotTemplate.Get();
    for (int i = 0; i < 200; ++i) {
        UIWorldBossRewardSlot* copy = engine::Instantiate(row, copies);
        copy->gameObject()->SetActive(true);
        // The icons go into the content of the copied row's own item view, where a filled row has
        // them.
        engine::Transform* iconParent = copy->m_ItemRect->m_Content->transform();
        for (int k = 0; k < 2; ++k) engine::Instantiate(icon, iconParent)->gameObject()->SetActive(true);
    }
}
void ClearCopies(engine::Transform* copies) {
    // Destroying a child at once shortens the list, so the walk goes from the last to the first:
    // with three children the indices are 2, 1 and 0. Counting upwards would skip every second
    // child. The test comes before the decrement takes effect in the body, so an empty list runs
    // no round.
    for (size_t i = copies->childCount(); i-- > 0;) engine::Object::DestroyImmediate(copies->GetChild(i)->gameObject());
}

void BM_WorldBossRewardPopupUpdate(benchmark::State& state) {
    Profile& profile = Kept();
    // The thresholds run from 100 to 20000, so 10000 points reach 100 of the 200 tiers. The loop
    // below marks those up to 5000 as taken. That leaves 50 taken, 50 open and 100 out of reach,
    // so the list has rows of all three kinds to set up and sort.
    profile.inv->weeklyWorldBossAccPoint = 10000;  // half the tiers reached
    profile.inv->SaveWorldBossAccReward(-1);
    for (int32_t t = 100; t <= 5000; t += 100) profile.inv->SaveWorldBossAccReward(t);
    const WorldBossRewardMap table = Tiers200();
    UIWorldBossRewardPopup* ours = RewardPopup();
    // The second popup is never filled. It only supplies the templates and a place for the copies,
    // so the rows of the measured popup stay untouched.
    UIWorldBossRewardPopup* peer = RewardPopup();
    engine::Transform* copies = UiObject("CopiesContent", peer->gameObject())->transform();
    ours->SetupList(table);  // the first fill: the rows the updates reuse
    if (ours->m_SlotList.size() != 200) throw std::runtime_error("the popup did not make 200 rows");
    auto update = [&] { ours->SetupList(table); };
    auto firstCopies = [&] { CopyRows200(peer, copies); };
    auto clearCopies = [&] { ClearCopies(copies); };
    // The update needs no preparation, since reusing the rows of the last call is what is being
    // measured. The copying side must have its old copies cleared, or they would pile up from pair
    // to pair.
    auto none = [] {};
    for (auto _ : state) update();
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 5 : 60, none, update, clearCopies, firstCopies);
    state.counters["ours_us"] = f.oursMedian * 1e6;
    state.counters["copies_us"] = f.peerMedian * 1e6;
    state.counters["vs_copies_median"] = f.medianRatio;
    state.counters["vs_copies_target_max"] = 1.5;
    // The row count must still be 200 after all updates. A higher one would mean that the updates
    // created rows, so the figure would not stand for a refresh that reuses them.
    if (ours->m_SlotList.size() != 200) state.SkipWithError("the update made new rows");
    // The profile is shared, so the points and the taken tiers set for this run are reset for the
    // benchmarks that follow.
    profile.inv->SaveWorldBossAccReward(-1);
    profile.inv->weeklyWorldBossAccPoint = 0;
    engine::Object::DestroyImmediate(ours->gameObject());
    engine::Object::DestroyImmediate(peer->gameObject());
}
BENCHMARK(BM_WorldBossRewardPopupUpdate)->Name("WorldBossRewardPopup/update/200")->Iterations(ShortRun() ? 2 : 20);

void BM_WorldBossRewardPopupCopies(benchmark::State& state) {
    Kept();
    UIWorldBossRewardPopup* peer = RewardPopup();
    engine::Transform* copies = UiObject("CopiesContent", peer->gameObject())->transform();
    for (auto _ : state) {
        CopyRows200(peer, copies);
        // Clearing is done with the clock stopped, so the figure covers the copying alone and each
        // iteration begins with an empty container.
        state.PauseTiming();
        ClearCopies(copies);
        state.ResumeTiming();
    }
    engine::Object::DestroyImmediate(peer->gameObject());
}
BENCHMARK(BM_WorldBossRewardPopupCopies)->Name("WorldBossRewardPopup/copies/200")->Iterations(ShortRun() ? 2 : 20);

void BM_DigGoldCountdownStep(benchmark::State& state) {
    Kept();
    // The set-up runs once for the process, on the first call. The loader must be installed before
    // the text table is loaded through Resources, and the table must be in place before the
    // countdown formats its first text.
    static engine::ContentLoader* const loader = [] {
        auto* l = new engine::ContentLoader(BD_CONTENT_DIR);  // kept with the profile
        l->Install();
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        return l;
    }();
    (void)loader;
    engine::GameObject* root = UiObject("DigGoldPage", nullptr);
    UIFriendDigGoldPanel* page = root->AddComponent<UIFriendDigGoldPanel>();
    page->m_DigDurationText = Label("Duration", root);
    page->m_DigGoldGainText = Label("Gold", root);
    // The time left falls by 0.01 s a call, so the whole second changes once in 100 calls. Even
    // the longest run ends at 1800.5 - 199.99 = 1600.51 s, so the countdown does not reach its end
    // while it is measured.
    const int calls = ShortRun() ? 200 : 20000;
    std::vector<double> times;
    times.reserve(size_t(calls));
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            // Each call is timed by itself, so the median can be taken over single calls and a few
            // slow ones do not shift it. The cost of reading the clock is included in each figure.
            const auto start = std::chrono::steady_clock::now();
            page->ShowRemaining(engine::TimeSpan::FromSeconds(1800.5 - i * 0.01), 4000);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // An empty label would mean that the text was not formatted at all, and the measured time
    // would then be that of a call doing nothing.
    if (page->m_DigGoldGainText->text().empty() || page->m_DigDurationText->text().empty())
        throw std::runtime_error("the countdown wrote no text");
    state.counters["us_per_call"] = bench::MedianOf(times) * 1e6;
    state.counters["target_us"] = 3;
    engine::Object::DestroyImmediate(root);
}
// One iteration is enough because the loop inside makes all the calls, and the storage reserved
// for the times is meant for a single pass.
BENCHMARK(BM_DigGoldCountdownStep)->Name("DigGold/countdownStep")->Iterations(1);

void BM_ChallengePickerReload(benchmark::State& state) {
    Profile& profile = Kept();
    FriendManager* friends = FriendManager::Instance();
    friends->m_IsReady = true;
    // Both player lists and the cool-down list are emptied first, since earlier benchmarks may
    // have left entries in these shared objects.
    friends->m_FriendList.clear();
    friends->m_SystemRecommandList.clear();
    profile.inv->friendChallengeCoolDownList.clear();
    // Odd numbers become friends and even ones recommended players, 30 of each. The last ten, five
    // from each list, are put on the cool-down list and get no row, which leaves 25 + 25 = 50 rows
    // to match the 50 copies.
    for (int i = 0; i < 60; ++i) {
        auto f = std::make_shared<FriendAttrib>();
        f->m_PlayerName = "Player " + std::to_string(i);
        f->m_PlayerFriendCode = std::to_string(100000 + i);
        for (const Line& l : Lines(i))
            f->m_PartyList.push_back(CharAttrib::createCharAttrib(profile.inv->charInfoRes->getCharInfo(l.id), 0));
        f->RecalBattlePoint();
        (i % 2 ? friends->m_FriendList : friends->m_SystemRecommandList).push_back(f);
        if (i >= 50) profile.inv->friendChallengeCoolDownList.push_back(f->m_PlayerFriendCode);  // taken along: no row
    }
    engine::GameObject* root = UiObject("ChallengePage", nullptr);
    UIFriendChallengePanel* page = root->AddComponent<UIFriendChallengePanel>();
    page->m_FriendSelectBoxTemplate = FriendRowTemplate(root);
    page->m_ServerRecommandListGrid = UiObject("Recommended", root)->transform();
    page->m_OwnFriendRecommandListGrid = UiObject("Friends", root)->transform();
    page->m_SelectMemberText = Label("Chosen", root);
    page->m_AddFriendHints = UiObject("Hint", root);
    TimePage(state, page, page->m_FriendSelectBoxTemplate.Get(), [&] { return page->Rows().size() == 50; });
    // The page is already destroyed by now, so the shared lists can be emptied without a redraw,
    // and later benchmarks do not find these players.
    friends->m_FriendList.clear();
    friends->m_SystemRecommandList.clear();
    profile.inv->friendChallengeCoolDownList.clear();
}
BENCHMARK(BM_ChallengePickerReload)->Name("ChallengePicker/reload/50");

void BM_ChallengePickerCopies(benchmark::State& state) { TimeCopies(state, &FriendRowTemplate); }
BENCHMARK(BM_ChallengePickerCopies)->Name("ChallengePicker/copies/50");

}  // namespace
