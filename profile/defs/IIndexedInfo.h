#pragma once
// The contract of every authored definition with an id and of every
// definition table. A table is id-aligned: entry k holds the definition whose
// id is FirstInfoId + k, and ids without a definition leave their entry
// empty; a lookup outside the array gives none.

#include <cstdint>
#include <vector>

#include "engine/core/reflect/Reflection.h"

class IIndexedInfo {
    BD_REFLECT_INTERFACE(IIndexedInfo)
    virtual ~IIndexedInfo() = default;

    virtual int32_t InfoId() const = 0;
};

class IIndexedInfoRes {
    BD_REFLECT_INTERFACE(IIndexedInfoRes)
    virtual ~IIndexedInfoRes() = default;

    virtual int32_t getFirstInfoId() const = 0;
    virtual void setFirstInfoId(int32_t id) = 0;
    // The entries in order, empty ones as null.
    virtual std::vector<IIndexedInfo*> getInfoArray() const = 0;
    // Stores a new array holding the given entries in order (each must be of
    // the table's definition type or null).
    virtual void setInfoArray(const std::vector<IIndexedInfo*>& infos) = 0;
    virtual IIndexedInfo* getInfo(int32_t infoId) const = 0;
};

// Rebuilds a table id-aligned: the first id is only ever lowered; a second,
// different definition of one id logs "duplicated infoId <id>" and leaves
// the table unchanged; an empty table stays as it is.
void SortInfoArray(IIndexedInfoRes& infoRes);

// An id-aligned lookup shared by the tables.
template <class T>
T* IndexedLookup(const std::vector<engine::Ref<T>>& array, int32_t firstInfoId, int32_t infoId) {
    if (infoId < firstInfoId) return nullptr;
    const int64_t index = int64_t(infoId) - firstInfoId;
    if (index >= int64_t(array.size())) return nullptr;
    return array[size_t(index)].Get();
}

// The IIndexedInfoRes array accessors over a table's Ref array.
template <class T>
std::vector<IIndexedInfo*> IndexedArray(const std::vector<engine::Ref<T>>& array) {
    std::vector<IIndexedInfo*> out;
    out.reserve(array.size());
    for (const auto& r : array) out.push_back(r.Get());
    return out;
}
template <class T>
std::vector<engine::Ref<T>> IndexedFrom(const std::vector<IIndexedInfo*>& infos) {
    std::vector<engine::Ref<T>> out;
    out.reserve(infos.size());
    for (IIndexedInfo* info : infos) out.emplace_back(dynamic_cast<T*>(info));
    return out;
}
