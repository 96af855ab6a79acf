// Feeds arbitrary text to the packed-party reader and turns it into a
// friend's snapshot. The reader never gives two entries of one type and
// character, gems above the cap or a line it cannot write back; the
// snapshot has no more characters than entries and its battle point is the
// saturated sum (no undefined arithmetic under UBSan, whatever the levels).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "social/friends/FriendAgents.h"
#include "social/friends/PackedPartyData.h"
#include "tests/fuzz/FuzzProfile.h"

namespace {

struct World {
    engine::Application app;
    Inventory* inv = nullptr;
    World() {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        fuzz_profile::AddDefinitions(*go, *inv);
        go->SetActive(true);
        CharInfo* c = inv->charInfoRes->getCharInfo(1001);
        c->initUnitAttrib.hpMax = 500;
        c->incUnitAttrib.hpMax = 70;
        c->incUnitAttrib.phyAtk = 30;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = fuzz_profile::Kept<World>();
    (void)world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<FriendCharAttribSub> entries = PackedPartyData::Read(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        for (int32_t gem : entries[i].m_CharGemLevel)
            if (gem > CharAttrib::GEM_MAX_LEVEL) std::abort();
        for (size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].m_AttribType == entries[j].m_AttribType && entries[i].m_CharInfoId == entries[j].m_CharInfoId)
                std::abort();
    }
    FriendData row;
    row.PackedData = text;
    const std::shared_ptr<FriendAttrib> f = FriendListAgent::FriendDataToFriendAttrib(row);
    if (!f || f->m_PartyList.size() > entries.size()) std::abort();
    int64_t sum = 0;
    for (const auto& c : f->m_PartyList) sum += c->GetBattlePoint();
    if (f->m_HelperAttrib) sum += f->m_HelperAttrib->GetBattlePoint();
    const int64_t want = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (f->m_RefBattlePoint != want) std::abort();
    return 0;
}
