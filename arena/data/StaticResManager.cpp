/*
 * Keeps the built arena tables in one map shared by the whole program and ties their life to a
 * single registered manager. The first manager created registers itself and, once started, runs a
 * routine that loads three asset references, builds the tables from them and then marks loading
 * finished. FindTable reads the map and gives none without a manager; destroying the registered
 * manager empties it. Separate helpers unscramble table text and check that the result is UTF-8.
 */
#include "arena/data/StaticResManager.h"

BD_REGISTER_TYPE(Zestrun::DLICharInfoRes)
BD_REGISTER_TYPE(Zestrun::DLIBulletInfoRes)
BD_REGISTER_TYPE(Zestrun::DLIStageInfoRes)
BD_REGISTER_TYPE(Zestrun::StaticResManager)

#include <map>

#include "assets/arena/MultiStoreAssetPath.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/app/Static.h"
#include "foundation/config/GameConfig.h"

namespace Zestrun {

namespace {

engine::Static<std::map<std::type_index, std::shared_ptr<InfoResBase>>> s_ResourceList;  // the built tables
engine::Static<engine::Ref<StaticResManager>> s_Instance;  // the registered manager, or none
engine::Static<bool> m_IsInited{false};                    // a manager registered in this run

template <class C, class T>
void ReflectRef(engine::TypeBuilder<C>& type) {
    // If resRef is inherited, &C::resRef has the type of a base class member; naming the type
    // converts it to a member of C, which the builder of C expects.
    engine::Ref<T> C::*resRef = &C::resRef;
    type.template Base<DynLoadedInlineRes>().Field("resRef", resRef);
}

}  // namespace

void DLICharInfoRes::Reflect(engine::TypeBuilder<DLICharInfoRes>& type) { ReflectRef<DLICharInfoRes, CharInfoRes>(type); }
void DLIBulletInfoRes::Reflect(engine::TypeBuilder<DLIBulletInfoRes>& type) {
    ReflectRef<DLIBulletInfoRes, BulletInfoRes>(type);
}
void DLIStageInfoRes::Reflect(engine::TypeBuilder<DLIStageInfoRes>& type) {
    ReflectRef<DLIStageInfoRes, StageInfoRes>(type);
}

void StaticResManager::Reflect(engine::TypeBuilder<StaticResManager>& type) {
    type.Base<engine::Component>()
        .Field("charInfoResRef", &StaticResManager::charInfoResRef)
        .Field("bulletInfoResRef", &StaticResManager::bulletInfoResRef)
        .Field("stageInfoResRef", &StaticResManager::stageInfoResRef);
}

// Creates the manager on first use; OnCreated does the registering, so the result is read from
// s_Instance. Once a manager has registered, m_IsInited stays set, and after that manager is
// destroyed this returns null instead of making another.
StaticResManager* StaticResManager::I() {
    if (!*s_Instance && !*m_IsInited) engine::GameObject::Create("StaticResManager")->AddComponent<StaticResManager>();
    return s_Instance->Get();
}

StaticResManager* StaticResManager::Registered() { return s_Instance->Get(); }

void StaticResManager::OnCreated() {
    // A second manager removes its whole game object and never registers. The id checks in
    // OnStarted and OnDestroyed then keep it from loading or clearing the first one's tables.
    if (*s_Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *m_IsInited = true;
    *s_Instance = engine::Ref<StaticResManager>(this);
    gameObject()->SetName("StaticResManager");
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void StaticResManager::OnStarted() {
    if (s_Instance->InstanceID() == GetInstanceID()) ForceReloadResource();
}

void StaticResManager::OnDestroyed() {
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() != GetInstanceID()) return;
    // Assets are released only if a load was started. The map is cleared separately below, because
    // freeRes clears it only when the count reaches 0 and tables may also have come from PutTable.
    if (m_AutoLoading) freeRes();
    m_AutoLoading = false;
    *s_Instance = engine::Ref<StaticResManager>();
    s_ResourceList->clear();  // no manager, no tables
}

// The one list behind loading, freeing and the progress queries, so a new table reference must be
// added here. The pointers address this object's own members and must not outlive it.
std::vector<IStoreAssetPath*> StaticResManager::Members() {
    return {&charInfoResRef, &bulletInfoResRef, &stageInfoResRef};
}

// The running routine is stopped first, so it cannot resume and build tables after their assets
// are freed. The first call has nothing to free, as m_AutoLoading is still false.
void StaticResManager::ForceReloadResource() {
    StopAllRoutines();
    if (m_AutoLoading) freeRes();
    m_LoadFinished = false;
    m_AutoLoading = true;
    StartRoutine(loadRes());
}

engine::Routine StaticResManager::loadRes() { return LoadRoutine(); }

engine::Routine StaticResManager::LoadRoutine() {
    // Counted before the first yield, so a load stopped midway still has a count for freeRes to
    // take back.
    ++loadResRefCount;
    co_yield MultiStoreAssetPath::multiLoadRes(Members());
    // Builds only into an empty map. One table already stored through PutTable therefore keeps all
    // three from being built.
    if (s_ResourceList->empty()) {
        LoadInfoResRef(charInfoResRef);
        LoadInfoResRef(bulletInfoResRef);
        LoadInfoResRef(stageInfoResRef);
    }
    co_yield nullptr;
    m_LoadFinished = true;
}

// The tables go when the count falls from 1 to 0; from 2 to 1 they stay. The asset references are
// released in either case.
void StaticResManager::freeRes() {
    if (loadResRefCount > 0 && --loadResRefCount == 0) s_ResourceList->clear();
    MultiStoreAssetPath::multiFreeRes(Members());
}

void StaticResManager::addLoadResRefCount() { MultiStoreAssetPath::multiAddLoadResRefCount(Members()); }
// Members() is not const because it hands out writable pointers, hence the cast here and in the
// next two queries.
bool StaticResManager::isLoadResSuccess() const {
    return MultiStoreAssetPath::multiIsLoadResSuccess(const_cast<StaticResManager*>(this)->Members());
}
bool StaticResManager::isLoadResFinish() const {
    return MultiStoreAssetPath::multiIsLoadResFinish(const_cast<StaticResManager*>(this)->Members());
}
bool StaticResManager::isLoadResInProgress() const {
    return MultiStoreAssetPath::multiIsLoadResInProgress(const_cast<StaticResManager*>(this)->Members());
}
void StaticResManager::collectLoadResProgress(ReportProgressResult& result) {
    MultiStoreAssetPath::multiCollectLoadResProgress(Members(), result);
}

// The map keeps ownership, so do not hold the pointer across a reload, a PutTable for the same
// type or a clear.
const InfoResBase* StaticResManager::FindTable(std::type_index type) {
    if (!*s_Instance) return nullptr;  // lookups never make the manager
    const auto found = s_ResourceList->find(type);
    return found == s_ResourceList->end() ? nullptr : found->second.get();
}

// A null table erases the entry, so FindTable never meets an empty pointer. Storing works without
// a manager, but lookups give none until one registers.
void StaticResManager::PutTable(std::type_index type, std::shared_ptr<InfoResBase> table) {
    if (table)
        (*s_ResourceList)[type] = std::move(table);
    else
        s_ResourceList->erase(type);
}

void StaticResManager::ClearTables() { s_ResourceList->clear(); }

// Returns none on a bad setting, so a caller cannot go on with the initial 0 as if it were the
// configured byte.
std::optional<uint8_t> StaticResManager::XorBit() {
    uint8_t bit = 0;
    if (!OfflineTable::ParseXorBit(GameConfig::GetBuildSetting("offline_table_xor_bit"), bit)) {
        engine::Log::Error("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");
        return std::nullopt;
    }
    return bit;
}

void StaticResManager::LogUnreadable(const engine::TextAsset& asset, const std::string& why) {
    engine::Log::Error("Cannot read arena table " + asset.GetName() + ": " + why);
}

// Works on a copy of the asset's bytes. Without a scramble byte, text is left as it was; after a
// failed UTF-8 check it is emptied, so no garbled text reaches the caller.
bool StaticResManager::UnscrambleCsv(const engine::TextAsset& asset, std::string& text) {
    const std::optional<uint8_t> bit = XorBit();
    if (!bit) {
        LogUnreadable(asset, "no scramble byte");
        return false;
    }
    text = asset.bytes();
    OfflineTable::Scramble(text, *bit);
    if (!IsValidUtf8(text)) {
        LogUnreadable(asset, "not UTF-8 text once unscrambled (scrambled with another byte?)");
        text.clear();
        return false;
    }
    return true;
}

// Decodes each sequence to its code point, since the byte patterns alone do not show a bad value.
// For E2 82 AC the lead gives 2, the next byte 0x82 and the last 0x20AC, which is at least 0x800
// and passes. Empty text is valid.
bool StaticResManager::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        std::size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            // A continuation byte in lead position, or a lead of 0xF8 and above.
            return false;
        }
        // Keeps the loop below from reading past the end when the text stops inside a sequence.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two bytes
        // require, and is refused.
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace Zestrun
