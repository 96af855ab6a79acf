#pragma once
// The authored arena tables: one component per table asset, holding its
// records in authored order. InfoArray gives them as records with ids,
// GetInfoType the record type, and getInfo the first record of an id by a
// linear search (none when no record has it). Lookups go through
// StaticResManager's id maps instead; the search serves the editor.

#include <cstdint>
#include <typeindex>
#include <vector>

#include "arena/data/BulletInfo.h"
#include "arena/data/CharInfo.h"
#include "arena/data/IIndexedInfo.h"
#include "arena/data/StageInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class IIndexedInfoRes {
public:
    virtual ~IIndexedInfoRes() = default;
    virtual std::vector<const IIndexedInfo*> InfoArray() const = 0;
    virtual std::type_index GetInfoType() const = 0;
    virtual const IIndexedInfo* getInfo(int32_t infoId) const = 0;
};

// A table component over a record array member.
template <class T>
class InfoTable : public engine::Component, public IIndexedInfoRes {
public:
    using Record = T;

    std::vector<const IIndexedInfo*> InfoArray() const override {
        std::vector<const IIndexedInfo*> all;
        all.reserve(Records().size());
        for (const T& record : Records()) all.push_back(&record);
        return all;
    }
    std::type_index GetInfoType() const override { return typeid(T); }
    const IIndexedInfo* getInfo(int32_t infoId) const override { return getTInfo(infoId); }
    const T* getTInfo(int32_t infoId) const {
        for (const T& record : Records())
            if (record.InfoId() == infoId) return &record;
        return nullptr;
    }
    virtual const std::vector<T>& Records() const = 0;
};

class CharInfoRes : public InfoTable<CharInfo> {
    BD_REFLECT_OBJECT(CharInfoRes)
public:
    std::vector<CharInfo> charInfoArray;
    const std::vector<CharInfo>& Records() const override { return charInfoArray; }
};

class BulletInfoRes : public InfoTable<BulletInfo> {
    BD_REFLECT_OBJECT(BulletInfoRes)
public:
    std::vector<BulletInfo> infoArray;
    const std::vector<BulletInfo>& Records() const override { return infoArray; }
};

class StageInfoRes : public InfoTable<StageInfo> {
    BD_REFLECT_OBJECT(StageInfoRes)
public:
    std::vector<StageInfo> infoArray;
    const std::vector<StageInfo>& Records() const override { return infoArray; }
};

}  // namespace Zestrun
