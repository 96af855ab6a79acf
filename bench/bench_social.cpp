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
// - NewsPager/init/10x20: the news pager's pages built (InitNewsContent on
//   a shown window) for ten items of twenty pieces (text, link and pictured
//   image lines) against NewsPager/copies, the same 210 template copies
//   alone on a window of the same shape; target 1.5.
// BD_BENCH_SHORT=1 runs fewer pairs and calls on the same inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PeerCounters.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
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
#include "profile/services/NetAgentUtil.h"
#include "social/friends/FriendAgents.h"
#include "social/friends/FriendManager.h"
#include "social/news/NewsPanel.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "profile/services/ConnectionManager.h"
#include "tests/servers/backend/BackendServer.h"

namespace {

using bench::ShortRun;
using bench::TimeAgainstPeer;

// A profile holding the sample robots' ids, made once for the process.
struct Profile {
    engine::Application app;
    Inventory* inv = nullptr;
    Profile() {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        engine::GameObject* go = engine::GameObject::Create("Profile");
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
        inv->invItemInfoRes->firstInfoId = 4001;
        inv->charInfoRes->firstInfoId = 1001;
        for (int32_t id = 1001; id <= 1032; ++id) {
            auto* c = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
            c->charInfoId = id;
            c->initLevel = 1;
            c->initUnitAttrib.hpMax = 100 * (id - 1000);
            c->incUnitAttrib.hpMax = 12;
            c->incUnitAttrib.phyAtk = 3;
            c->defaultWeaponInfo = weapon;
            inv->charInfoRes->charInfoArray.emplace_back(c);
        }
        go->SetActive(true);
        engine::Application::StepFrame(1.0 / 60.0);
    }
};

Profile& Kept() {
    static Profile* const profile = new Profile;  // never destroyed: see tests/fuzz/FuzzProfile.h
    return *profile;
}

struct Line {
    int32_t type, id, level, rare, weapon;
    std::array<int32_t, 4> gems;
};

std::vector<Line> Lines(int row) {
    return {{1, 1001 + row % 4, 10 + row % 30, row % 5, 1 + row % 6, {row % 7, 1, 0, 2}},
            {1, 1010 + row % 3, 8 + row % 20, 1, 2, {0, 0, 3, 0}},
            {1, 1020, 5 + row % 10, 2, 3, {1, 1, 1, 1}},
            {2, 1003, 20, 3, 5, {0, 0, 0, 0}}};
}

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

void BM_FriendListConvert(benchmark::State& state) {
    Profile& profile = Kept();
    const std::vector<FriendData> rows = Rows();
    int64_t convertedPoints = 0, createdPoints = 0;
    auto ours = [&] {
        int64_t points = 0;
        for (const FriendData& row : rows) {
            std::shared_ptr<FriendAttrib> f = FriendListAgent::FriendDataToFriendAttrib(row);
            points += f->m_RefBattlePoint;
        }
        convertedPoints = points;
        benchmark::DoNotOptimize(points);
    };
    auto create = [&] {
        int64_t points = 0;
        for (int r = 0; r < 200; ++r)
            for (const Line& l : Lines(r)) {
                std::shared_ptr<CharAttrib> c = CharAttrib::createCharAttrib(profile.inv->charInfoRes->getCharInfo(l.id), 0);
                c->level = l.level;
                c->charRare = l.rare;
                if (c->defaultWeaponData) c->defaultWeaponData->modLevel = l.weapon;
                if (l.type == 1) c->charGemLevel = l.gems;
                points += c->GetBattlePoint();
            }
        createdPoints = points;
        benchmark::DoNotOptimize(points);
    };
    ours();
    create();
    if (convertedPoints != createdPoints) throw std::runtime_error("the conversion and the plain creation disagree");
    TimeAgainstPeer(state, ours, create, "create", 1.5);
}
BENCHMARK(BM_FriendListConvert)->Name("FriendList/convert/200");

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
    const NetAgentUtil::Query query = TenPairs();
    *NetAgentUtil::HASH_SALT = "salt-9chr";
    const std::string page = "http://127.0.0.1:8080/playeraction.php";
    auto ours = [&] { benchmark::DoNotOptimize(NetAgentUtil::BuildUrlWithParam(page, query, true)); };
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
        std::string input = "salt-9chr";
        for (const auto& [key, value] : query) input += value;
        benchmark::DoNotOptimize(Hash::md5(input));
    }
}
BENCHMARK(BM_RequestMd5)->Name("Request/md5");

void BM_ManagerInitFriendList(benchmark::State& state) {
    Profile& profile = Kept();
    const std::string build = BD_CONTENT_DIR "/config/build.json";
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend", backendpeer::BackendServer::SaltOf(build));
    server.SetFriendSalt(backendpeer::BackendServer::FriendSaltOf(build));
    server.UseFriendWorld(std::make_unique<backendpeer::FriendWorld>(BD_CONTENT_DIR "/backend/friend/world.json"));
    if (!server.Start()) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    *NetAgentUtil::HASH_SALT = backendpeer::BackendServer::FriendSaltOf(build);
    GameConfig::UseBackendBase(server.BaseUrl());
    engine::HttpRequest::SetFrameStartWaits(true);
    profile.inv->playerUniqueId = "5001";  // the seed's player "Ad Min"
    profile.inv->playerUniquePw = "pw-admin-5001";
    FriendManager* friends = FriendManager::Instance();
    auto call = [&] {
        std::optional<FriendNetCode> code;
        friends->InitFriendList([&](FriendNetCode c) { code = c; });
        for (int frame = 0; frame < 100 && !code; ++frame) engine::Application::StepFrame(1.0 / 60.0);
        return code == FriendNetCode::NET_SUCCESS;
    };
    bench::TimeCalls(state, call, "the friend lists did not load", 50.0);
    GameConfig::Load(build);
}
BENCHMARK(BM_ManagerInitFriendList)
    ->Name("Manager/InitFriendList")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(ShortRun() ? 10 : 100);

// The pager's window: templates first in their containers, inactive.
struct PagerWindow {
    engine::GameObject* window = nullptr;
    NewsPanel* pager = nullptr;
};

engine::GameObject* UiChild(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

PagerWindow MakePagerWindow() {
    PagerWindow w;
    w.window = UiChild(nullptr, "NewsPanel");
    w.window->SetActive(false);
    w.pager = w.window->AddComponent<NewsPanel>();
    engine::GameObject* content = UiChild(w.window, "Content");
    w.pager->m_TextTemplate = engine::Ref<engine::UIText>(UiChild(content, "Text")->AddComponent<engine::UIText>());
    engine::GameObject* link = UiChild(content, "Link");
    w.pager->m_LinkTextTemplate = engine::Ref<engine::UIText>(link->AddComponent<engine::UIText>());
    link->SetActive(false);
    engine::GameObject* image = UiChild(content, "Image");
    image->AddComponent<engine::RawImage>();
    image->AddComponent<engine::LayoutElement>();
    w.pager->m_ImageBtnTemplate = engine::Ref<engine::Button>(image->AddComponent<engine::Button>());
    engine::GameObject* toggles = UiChild(w.window, "Toggles");
    auto* group = toggles->AddComponent<engine::ToggleGroup>();
    auto* toggle = UiChild(toggles, "Toggle")->AddComponent<engine::Toggle>();
    toggle->m_Group = engine::Ref<engine::ToggleGroup>(group);
    w.pager->m_PageToggleTemplate = engine::Ref<engine::Toggle>(toggle);
    return w;
}

// Ten items of twenty pieces on the manager: text, link and pictured image lines in turn.
void SetPagerNews() {
    static std::shared_ptr<engine::Texture2D> picture = std::make_shared<engine::Texture2D>(64, 40);
    ConnectionManager* manager = ConnectionManager::Registered();
    if (!manager) manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    std::vector<std::shared_ptr<NewsDataFormatted>> items;
    for (int j = 0; j < 10; ++j) {
        auto item = std::make_shared<NewsDataFormatted>();
        for (int i = 0; i < 20; ++i) {
            auto piece = std::make_shared<NewsContent>();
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
        built = ours.pager->Pages().size() * 20 + ours.pager->PageToggles().size();
        benchmark::DoNotOptimize(built);
    };
    auto preparePeer = [&] {
        drop(peer);
        peer = Prepared();
    };
    auto runPeer = [&] {
        engine::GameObject* templates[] = {peer.pager->m_TextTemplate->gameObject(),
                                           peer.pager->m_LinkTextTemplate->gameObject(),
                                           peer.pager->m_ImageBtnTemplate->gameObject()};
        size_t n = 0;
        for (int j = 0; j < 10; ++j) {
            for (int i = 0; i < 20; ++i, ++n) {
                engine::GameObject* original = templates[i % 3];
                engine::Instantiate(original, original->transform()->parent());
            }
            engine::GameObject* toggle = peer.pager->m_PageToggleTemplate->gameObject();
            engine::Instantiate(toggle, toggle->transform()->parent())->SetActive(true);
            ++n;
        }
        copied = n;
        benchmark::DoNotOptimize(copied);
    };
    prepareOurs();
    runOurs();
    preparePeer();
    runPeer();
    if (built != copied) throw std::runtime_error("the pager and the plain copies made different numbers of objects");
    for (auto _ : state) {
        state.PauseTiming();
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

}  // namespace
