#pragma once
// CSVSerializer — writes records into tab-separated table files and reads
// them back by key, driven by the reflection registry.
//
// Every record type written gets a root table with one row per object;
// every collection member (std::vector, std::optional<std::vector>,
// std::array) gets a sub-table whose rows start with the key cells of the
// records above them; a nested record member (a value record, an engine
// value or a shared record) is flattened into its owner's row as prefixed
// columns ("owner.field"). Reading is an update by key: the caller passes
// an object whose key fields are set, the serializer finds the row with
// those key cells and assigns the object's fields from it.
//
// Markers: a field registered with engine::Column(name) is renamed by a
// non-empty name; engine::KeyColumn(name) also makes it a key. Private
// fields are never handled by this base class; non-serialized ones never.
//
// Files go through caller-given functions, so the caller picks folder,
// encoding and what a missing file means. Names are the prefix and the
// record type's short name, "-" and the member path for sub-tables ("."
// written as "-"), then the extension.
//
// A record type that holds its own type again (directly, through a list or
// a shared record) would recurse without end, since walks over types and
// reading follow declared types: it is refused with a not-supported error
// "cannot serialize type {0}".
//
// One instance keeps every table it wrote or read for its whole life; a
// table already in memory is searched without reading its file again.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/CsvTable.h"
#include "foundation/tables/CsvText.h"
#include "foundation/tables/StringListEqualityComparer.h"

class CSVSerializer {
public:
    using CsvTable = ::CsvTable;
    using StringListEqualityComparer = ::StringListEqualityComparer;
    using Cell = CsvTable::Cell;
    using Row = CsvTable::Row;
    using FileCreateTextFunc = std::function<std::unique_ptr<ICsvTextWriter>(const std::string& fileName)>;
    using FileOpenTextFunc = std::function<std::unique_ptr<ICsvTextReader>(const std::string& fileName)>;

    static constexpr const char* NON_STRUCT_ARRAY_FIELD_NAME = "item";  // column of a non-record element
    static constexpr const char* MEMBER_FIELD_SEPARATOR = ".";          // owner path "." member in column names
    static constexpr const char* MEMBER_FIELD_FILENAME_SEPARATOR = "-";  // owner file "-" member path

    enum WriteField : uint32_t { KEY_FIELDS = 1, NON_KEY_FIELDS = 2, PARENT_KEY_FIELDS = 4, ALL_FIELDS = 7 };

    // One table and the sub-tables of its collection members.
    class MemberTreeNode {
    public:
        CsvTable csvTable;  // this node's table
        // Child nodes by member path, in the order first requested.
        std::vector<std::pair<std::string, std::unique_ptr<MemberTreeNode>>> childNodes;

        MemberTreeNode& getMemberTreeNode(const std::string& fieldName);
        bool TryGetMemberTreeNode(const std::string& fieldName, MemberTreeNode*& result) const;
    };

    // The column set of a type that is not written field by field.
    struct CustomSerializeStructInfo {
        using Value = std::shared_ptr<void>;  // a value of the entry's type
        std::vector<std::pair<std::string, const engine::Type*>> fieldHeader;  // column name and value type
        int32_t keyFieldCount = 0;  // the first entries are key fields
        std::function<std::vector<Value>(const void* instance)> serializeFunc;  // values in fieldHeader order
        // Applies the values read (by column name; only columns present) to the instance.
        std::function<void(void* instance, const std::map<std::string, Value>& values)> deserializeFunc;
    };

    CSVSerializer() = default;
    virtual ~CSVSerializer() = default;
    CSVSerializer(const CSVSerializer&) = delete;
    CSVSerializer& operator=(const CSVSerializer&) = delete;

    // --- public operations --------------------------------------------------
    template <class T>
    void Serialize(const T& object) {
        SerializeObject(*RuntimeTypeOf(object), &object);
    }
    template <class T>
    void DeserializeUpdate(T& object) {
        DeserializeUpdateObject(*RuntimeTypeOf(object), &object);
    }
    // The type-erased forms: `type` is the object's run-time type.
    void SerializeObject(const engine::Type& type, const void* object);
    void DeserializeUpdateObject(const engine::Type& type, void* object);

    void WriteAllFiles(const std::string& filenamePrefix, const std::string& ext,
                       const FileCreateTextFunc& fileCreateTextFunc);
    void SetReadFileSource(std::string filenamePrefix, std::string ext, FileOpenTextFunc fileOpenTextFunc);

    bool IsSerializableType(const engine::Type& fieldType);
    std::string ToCsvFieldStr(const engine::Type& type, const void* sourceData);
    void ParseCsvFieldStr(const Cell& fieldStr, const engine::Type& fieldType, void* out);

    static std::string GetCSVFieldName(const engine::Field& fieldInfo, const std::string& fieldNamePrefix);
    static std::string ConcatFieldName(const std::string& fieldNamePrefix, const std::string& fieldName);
    // Stable exchange sort of `length` elements from `start` (cmp > 0 swaps neighbours).
    template <class T, class Cmp>
    static void StableSort(std::vector<T>& changeArray, size_t start, size_t length, Cmp cmpFunc);
    template <class T, class Cmp>
    static void StableSort(std::vector<T>& changeArray, Cmp cmpFunc) {
        StableSort(changeArray, 0, changeArray.size(), cmpFunc);
    }

    // --- extension points, in their fixed order --------------------------------
    virtual bool IsSerializableField(const engine::Field& fieldInfo);
    virtual bool IsSerializableKeyField(const engine::Field& fieldInfo);
    virtual bool IsSerializableNonKeyField(const engine::Field& fieldInfo);

protected:
    virtual bool testSerializableType(const engine::Type& fieldType);
    virtual bool testSerializableCollectionType(const engine::Type& fieldType);

public:
    virtual bool IsSerializeToSingleField(const engine::Type& classedType);
    virtual bool IsCustomSerializeStruct(const engine::Type& typeInfo);

protected:
    virtual const CustomSerializeStructInfo& getCustomSerializeStructInfo(const engine::Type& typeInfo);
    virtual std::string ToCsvFieldStr(const engine::Type& type, const void* sourceData,
                                      const CsvTable::ElementToText& elementFunc);
    virtual void ParseCsvFieldStr(const Cell& fieldStr, const engine::Type& fieldType, void* out,
                                  const CsvTable::ElementFromText& elementFunc);

    // --- steps ------------------------------------------------------------------
    using Names = std::vector<std::string>;
    using Cells = std::vector<Cell>;

    void SerializeStructMember(const void* object, const engine::Type& type, MemberTreeNode& node, Row* row,
                               const std::string& prefix, const Names& ownerKeyNames, const Cells& ownerKeyStrs,
                               bool keyFieldSignificant, uint32_t writeFieldFlags);
    void SerializeMember(MemberTreeNode& node, Row& row, const std::string& path, const void* value,
                         const engine::Type& type, Names& keyNames, Cells& keyStrs, bool appendKeyField);
    void SerializeStructHeader(const engine::Type& type, MemberTreeNode& node, const std::string& prefix,
                               Names& ownerKeyNames, bool keyFieldSignificant, uint32_t writeFieldFlags);
    void SerializeMemberHeader(MemberTreeNode& node, const std::string& path, const engine::Type& type,
                               Names& keyNames, bool appendKeyField);
    void DeserializeUpdateStructMember(void* object, const engine::Type& type, const std::string& filenameBeforeExt,
                                       MemberTreeNode& node, const Row* row, const std::string& prefix,
                                       const Names& ownerKeyNames, const Cells& ownerKeyStrs,
                                       bool keyFieldSignificant);
    bool DeserializeMember(MemberTreeNode& node, const std::string& filenameBeforeExt, const Row& row,
                           const std::string& path, void* out, const engine::Type& type, Names& keyNames,
                           Cells& keyStrs, bool appendKeyField);
    const std::vector<const engine::Field*>& enumSerializableFields(const engine::Type& type, uint32_t writeFieldFlags);
    void WriteTreeToFile(const MemberTreeNode& node, const std::string& filenameBeforeExt, const std::string& ext,
                         const FileCreateTextFunc& fileCreateTextFunc);

    // The kinds written into one cell.
    static bool IsScalarKind(engine::TypeKind kind);
    static bool IsCollectionKind(engine::TypeKind kind);
    static bool IsRecordKind(engine::TypeKind kind);

private:
    template <class T>
    static const engine::Type* RuntimeTypeOf(const T& object) {
        if constexpr (std::is_polymorphic_v<T>)
            if (const engine::Type* t = engine::Reflection::FindByCppType(typeid(object))) return t;
        return engine::TypeOf<T>();
    }
    static int declaredTypeComparison(const engine::Field* a, const engine::Field* b);

    MemberTreeNode& RootNode(const engine::Type& type);
    void ReadTable(CsvTable& table, const std::string& filenameBeforeExt);
    // Guards the walk against a record type met again inside itself.
    class TypeGuard;

    std::unordered_map<const engine::Type*, bool> cacheSerializableType;  // answers of testSerializableType
    std::vector<std::pair<const engine::Type*, std::unique_ptr<MemberTreeNode>>> memberTreeRoots;  // in first-met order
    std::string readingFilenamePrefix;            // put before the root type name of every file read
    std::string readingFileExt;                   // put after every file name read
    FileOpenTextFunc readingFileOpenTextFunc;     // absent until SetReadFileSource
    std::vector<const engine::Type*> m_TypePath;  // record types being walked, outermost first
    std::map<std::pair<const engine::Type*, uint32_t>, std::vector<const engine::Field*>> m_FieldLists;  // by type and flags
};

template <class T, class Cmp>
void CSVSerializer::StableSort(std::vector<T>& changeArray, size_t start, size_t length, Cmp cmpFunc) {
    if (length < 2) return;
    for (size_t end = start + length - 1; end > start; --end) {
        bool swapped = false;
        for (size_t i = start; i < end; ++i) {
            if (cmpFunc(changeArray[i], changeArray[i + 1]) > 0) {
                std::swap(changeArray[i], changeArray[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) return;
    }
}
