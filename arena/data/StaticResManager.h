#pragma once
// Zestrun::StaticResManager — the arena tables by record type and id, and
// the one component that loads them (kept across scene loads).
//
// The manager's three references name the character, gun and stage table
// assets. Before its first frame it starts its loading routine (loadRes):
// the three references load jointly, then, when no table is built yet, each
// loaded table is copied into an id map (a reference that is unset, failed
// or names nothing leaves its table unbuilt), and one frame later
// loadFinished is set. ForceReloadResource frees and starts again; freeing
// the last reference empties the tables. I() makes the manager on first use
// and gives none for the rest of the run once it is destroyed; lookups
// without a registered manager find nothing and never make one.
//
// GetInfoByID<T>(id) gives the record of that id in T's table, or none when
// T's table is not built or lacks the id. GetInfoList<T> hands out the
// table's own records (no copy; empty when not built), GetInfoList2<T> a
// new list of them. LoadTable<T> builds T's table from records and
// LoadTableFromJson<T> from the JSON form (InfoRes); when that text is
// refused, T's table is left unbuilt rather than half filled. Both go
// through the registered manager (made when none was yet).
//
// ReadCsvFile<T> reads the scrambled CSV form of a table: every byte at an
// index that is a multiple of XorStep is unscrambled with XorBit (the
// offline tables' byte, the build setting "offline_table_xor_bit"), the
// text must then be valid UTF-8, and CSVReader fills the records by column
// name. None for a missing asset; none, logged with the asset's name, for
// text that is not UTF-8 or a cell that does not fit its field.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "arena/data/BulletInfo.h"
#include "arena/data/CharInfo.h"
#include "arena/data/InfoRes.h"
#include "arena/data/InfoTables.h"
#include "assets/arena/DynLoadedInlineTyped.h"
#include "assets/arena/IStoreAssetPath.h"
#include "engine/core/object/Component.h"
#include "arena/data/StageInfo.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/tables/CSVReader.h"
#include "foundation/tables/OfflineTable.h"

namespace Zestrun {

// References to the table components of the three table assets.
class DLICharInfoRes : public DynLoadedInlineComponentImpl<CharInfoRes> {
    BD_REFLECT_RECORD(DLICharInfoRes)
};
class DLIBulletInfoRes : public DynLoadedInlineComponentImpl<BulletInfoRes> {
    BD_REFLECT_RECORD(DLIBulletInfoRes)
};
class DLIStageInfoRes : public DynLoadedInlineComponentImpl<StageInfoRes> {
    BD_REFLECT_RECORD(DLIStageInfoRes)
};

class StaticResManager : public engine::Component, public IStoreAssetPath {
    BD_REFLECT_OBJECT(StaticResManager)
public:
    static StaticResManager* I();
    static StaticResManager* Registered();  // never makes one

    DLICharInfoRes charInfoResRef;
    DLIBulletInfoRes bulletInfoResRef;
    DLIStageInfoRes stageInfoResRef;
    int32_t loadResRefCount = 0;  // references held by the loading routine
    bool m_LoadFinished = false;
    bool m_AutoLoading = false;

    bool loadFinished() const { return m_LoadFinished; }
    void loadFinished(bool value) { m_LoadFinished = value; }
    bool autoLoading() const { return m_AutoLoading; }
    void autoLoading(bool value) { m_AutoLoading = value; }

    void ForceReloadResource();

    engine::Routine loadRes() override;
    void freeRes() override;
    void addLoadResRefCount() override;
    bool isLoadResSuccess() const override;
    bool isLoadResFinish() const override;
    bool isLoadResInProgress() const override;
    void collectLoadResProgress(ReportProgressResult& result) override;

    static constexpr int32_t XorStep = static_cast<int32_t>(OfflineTable::XorStep);
    // The scramble byte of the CSV tables; none (logged) when the build setting is not one.
    static std::optional<uint8_t> XorBit();

    template <class T>
    static std::shared_ptr<const T> GetInfoByID(int32_t id) {
        const auto* table = static_cast<const InfoRes<T>*>(FindTable(typeid(T)));
        return table ? table->GetTInfoByID(id) : nullptr;
    }
    template <class T>
    static const std::vector<std::shared_ptr<const T>>& GetInfoList() {
        static const std::vector<std::shared_ptr<const T>> kNone;
        const auto* table = static_cast<const InfoRes<T>*>(FindTable(typeid(T)));
        return table ? table->GetTInfoArray() : kNone;
    }
    template <class T>
    static std::vector<std::shared_ptr<const T>> GetInfoList2() {
        return GetInfoList<T>();
    }
    // The built table of T, or none.
    template <class T>
    static const InfoRes<T>* GetTable() {
        return static_cast<const InfoRes<T>*>(FindTable(typeid(T)));
    }

    template <class T>
    static void LoadTable(const std::vector<T>& records) {
        if (I() == nullptr) return;  // the manager ended with the run
        auto table = std::make_shared<InfoRes<T>>();
        table->LoadFromList(records);
        PutTable(typeid(T), std::move(table));
    }
    template <class T>
    static bool LoadTableFromJson(const JSONObjectPtr& json, std::string_view tableName) {
        if (I() == nullptr) return false;  // the manager ended with the run
        auto table = std::make_shared<InfoRes<T>>();
        const bool taken = table->LoadFromJson(json, tableName);
        PutTable(typeid(T), taken ? std::move(table) : nullptr);
        return taken;
    }
    // Builds the table of an authored table component from its records.
    template <class Table>
    static void LoadTableFrom(const Table& table) {
        LoadTable<typename Table::Record>(table.Records());
    }
    static void SetCharInfos(const std::vector<CharInfo>& rows) { LoadTable(rows); }
    static void ClearTables();

    template <class T>
    static std::optional<std::vector<T>> ReadCsvFile(const engine::TextAsset* asset);

    // The unscrambled text of a CSV table; false, logged with the asset's
    // name, when it cannot be unscrambled or is not UTF-8.
    static bool UnscrambleCsv(const engine::TextAsset& asset, std::string& text);
    static bool IsValidUtf8(std::string_view text);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    std::vector<IStoreAssetPath*> Members();
    template <class Ref>
    static bool LoadInfoResRef(const Ref& ref) {
        if (ref.isNullResRef() || !ref.isLoadResSuccess()) return false;
        const auto* table = ref.getResLoaded();
        if (table == nullptr) return false;
        LoadTableFrom(*table);
        return true;
    }
    engine::Routine LoadRoutine();

    static const InfoResBase* FindTable(std::type_index type);
    static void PutTable(std::type_index type, std::shared_ptr<InfoResBase> table);  // none removes it
    static void LogUnreadable(const engine::TextAsset& asset, const std::string& why);
};

template <class T>
std::optional<std::vector<T>> StaticResManager::ReadCsvFile(const engine::TextAsset* asset) {
    if (asset == nullptr) return std::nullopt;
    std::string text;
    if (!UnscrambleCsv(*asset, text)) return std::nullopt;
    try {
        return CSVReader::ReadFromString<T>(text);
    } catch (const Exception& e) {
        LogUnreadable(*asset, e.what());
        return std::nullopt;
    }
}

}  // namespace Zestrun
