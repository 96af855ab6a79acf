/*
 * Turns reflected objects into tables of text cells and back. An object fills one row, a record
 * inside it adds prefixed columns to that row, and a collection goes to a child table whose rows
 * repeat the owner's key cells. Each root type has a tree of such tables, shared by writing and
 * reading. To write, call SerializeObject for each object and then WriteAllFiles. To read, call
 * SetReadFileSource first, then DeserializeUpdateObject, which loads tables on first use and finds
 * rows by key.
 */
#include "foundation/tables/CSVSerializer.h"

#include <algorithm>
#include <exception>

#include "engine/core/errors/Exceptions.h"

using engine::Field;
using engine::Type;
using engine::TypeKind;

namespace {

// Both join helpers serve the "record not found" message, which lists key columns and key cells
// side by side.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ",";
        out += parts[i];
    }
    return out;
}

// An absent cell adds no text but keeps its comma, so the values still line up with the names from
// Join.
std::string JoinCells(const std::vector<engine::Text>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ",";
        if (parts[i]) out += *parts[i];
    }
    return out;
}

// The column of a value without a path of its own (a non-record element).
const std::string& ColumnOf(const std::string& path) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kItem = CSVSerializer::NON_STRUCT_ARRAY_FIELD_NAME;
    return path.empty() ? kItem : path;
}

// Keeps dots of a member path out of the file name: "drop.items" becomes "drop-items". Writing and
// reading both build child names through here, so they must keep agreeing.
std::string FileNameOfPath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '.', '-');
    return out;
}

// The record a member names: the pointee type of a shared record, else itself.
const Type& RecordTypeOf(const Type& type) {
    return type.Kind() == TypeKind::SharedRecord ? *type.ElementType() : type;
}

}  // namespace

// A record type pushed on the walk's path for as long as it is walked; one
// met again inside itself is refused before the walk can recurse without end.
class CSVSerializer::TypeGuard {
public:
    TypeGuard(std::vector<const Type*>& path, const Type& type) : m_Path(path) {
        // Types are compared by address. The throw comes before the push, and a constructor that
        // throws gets no destructor call, so the path stays balanced.
        if (std::find(path.begin(), path.end(), &type) != path.end())
            throw NotSupportedException("cannot serialize type " + type.FullName());
        path.push_back(&type);
    }
    // Pops the last entry without looking at it, which is right only while guards are locals that
    // end in reverse order. A copied guard would pop twice, hence the deleted copy operations.
    ~TypeGuard() { m_Path.pop_back(); }
    TypeGuard(const TypeGuard&) = delete;
    TypeGuard& operator=(const TypeGuard&) = delete;

private:
    std::vector<const Type*>& m_Path;  // the serializer's walk path
};

// --- member tree ------------------------------------------------------------------

CSVSerializer::MemberTreeNode& CSVSerializer::MemberTreeNode::getMemberTreeNode(const std::string& fieldName) {
    // Finds the child by name or appends a new one, so children keep the order in which they were
    // first met. Nodes are held by pointer, so a returned reference stays valid when the list
    // grows.
    for (auto& [name, node] : childNodes)
        if (name == fieldName) return *node;
    childNodes.emplace_back(fieldName, std::make_unique<MemberTreeNode>());
    return *childNodes.back().second;
}

// Lookup that never creates a node; when the name is unknown, `result` is set to null as well.
bool CSVSerializer::MemberTreeNode::TryGetMemberTreeNode(const std::string& fieldName, MemberTreeNode*& result) const {
    for (const auto& [name, node] : childNodes)
        if (name == fieldName) {
            result = node.get();
            return true;
        }
    result = nullptr;
    return false;
}

// One tree per type, matched by the address of the type object. Objects of the same type therefore
// add rows to the same tables, and a later read through this instance meets the same tree.
CSVSerializer::MemberTreeNode& CSVSerializer::RootNode(const Type& type) {
    for (auto& [t, node] : memberTreeRoots)
        if (t == &type) return *node;
    memberTreeRoots.emplace_back(&type, std::make_unique<MemberTreeNode>());
    return *memberTreeRoots.back().second;
}

// --- kinds --------------------------------------------------------------------------

bool CSVSerializer::IsScalarKind(TypeKind k) {
    // A scalar kind fits in one cell; the walks test for it first and recurse only for collections
    // and records.
    switch (k) {
    case TypeKind::Bool: case TypeKind::Char16: case TypeKind::Int8: case TypeKind::UInt8:
    case TypeKind::Int16: case TypeKind::UInt16: case TypeKind::Int32: case TypeKind::UInt32:
    case TypeKind::Int64: case TypeKind::UInt64: case TypeKind::Float: case TypeKind::Double:
    case TypeKind::String: case TypeKind::Text: case TypeKind::DateTime: case TypeKind::Enum:
        return true;
    default:
        return false;
    }
}

bool CSVSerializer::IsCollectionKind(TypeKind k) {
    // A value of these kinds gets a child table of its own instead of a cell.
    return k == TypeKind::Array || k == TypeKind::List || k == TypeKind::NullableList;
}

bool CSVSerializer::IsRecordKind(TypeKind k) {
    // EngineValue is walked field by field like any record; a SharedRecord must first be followed
    // to its pointee.
    return k == TypeKind::Record || k == TypeKind::SharedRecord || k == TypeKind::EngineValue;
}

// --- filters ---------------------------------------------------------------------------

bool CSVSerializer::IsSerializableField(const Field& f) {
    // A field whose type cannot be serialized is left out silently here, so the walks meet only
    // supported kinds among a record's reflected fields.
    return !f.IsNonSerialized() && !f.IsPrivate() && IsSerializableType(*f.FieldType());
}

// This filter and the next split the serializable fields in two: a field passes exactly one of
// them.
bool CSVSerializer::IsSerializableKeyField(const Field& f) { return f.IsKeyColumn() && IsSerializableField(f); }

bool CSVSerializer::IsSerializableNonKeyField(const Field& f) { return !f.IsKeyColumn() && IsSerializableField(f); }

// Remembers the answer per type address. The test may come back here for an element type and add
// entries, so the result is stored with a fresh lookup after the test has returned.
bool CSVSerializer::IsSerializableType(const Type& fieldType) {
    auto it = cacheSerializableType.find(&fieldType);
    if (it != cacheSerializableType.end()) return it->second;
    const bool ok = testSerializableType(fieldType);
    cacheSerializableType[&fieldType] = ok;
    return ok;
}

// Looks only at the record's own flag and not into its fields, so a type that contains itself
// passes here without endless recursion and is stopped later by TypeGuard.
bool CSVSerializer::testSerializableType(const Type& fieldType) {
    const TypeKind k = fieldType.Kind();
    if (IsScalarKind(k)) return true;
    if (IsCollectionKind(k)) return testSerializableCollectionType(fieldType);
    if (IsRecordKind(k)) {
        const Type& record = RecordTypeOf(fieldType);
        return record.IsSerializable() || IsSerializeToSingleField(record) || IsCustomSerializeStruct(record);
    }
    return false;
}

// A collection whose elements are themselves a serializable collection is refused: a list of int
// passes, a list of lists of int does not. An element row has no member name from which a further
// child table could be named.
bool CSVSerializer::testSerializableCollectionType(const Type& fieldType) {
    if (!IsCollectionKind(fieldType.Kind())) return false;
    const Type& element = *fieldType.ElementType();
    return !testSerializableCollectionType(element) && IsSerializableType(element);
}

// No record is packed into one cell by this answer. Where it is true, the walks treat the record
// as a scalar and hand it whole to ToCsvFieldStr and ParseCsvFieldStr.
bool CSVSerializer::IsSerializeToSingleField(const Type&) { return false; }

// Must agree with getCustomSerializeStructInfo: a type accepted here is described by that info
// instead of by its reflected fields, and the version below throws for every type.
bool CSVSerializer::IsCustomSerializeStruct(const Type&) { return false; }

const CSVSerializer::CustomSerializeStructInfo& CSVSerializer::getCustomSerializeStructInfo(const Type& typeInfo) {
    throw NotSupportedException("cannot serialize type " + typeInfo.FullName());
}

std::string CSVSerializer::ToCsvFieldStr(const Type& type, const void* sourceData,
                                         const CsvTable::ElementToText& elementFunc) {
    return CsvTable::ToCsvFieldStr(type, sourceData, elementFunc);
}

void CSVSerializer::ParseCsvFieldStr(const Cell& fieldStr, const Type& fieldType, void* out,
                                     const CsvTable::ElementFromText& elementFunc) {
    CsvTable::ParseCsvFieldStr(fieldStr, fieldType, out, elementFunc);
}

// Only collections convert elements, so only they get an element converter
// (this same operation, so a subclass's conversion reaches the elements).
std::string CSVSerializer::ToCsvFieldStr(const Type& type, const void* sourceData) {
    if (!IsCollectionKind(type.Kind())) return ToCsvFieldStr(type, sourceData, CsvTable::ElementToText());
    return ToCsvFieldStr(type, sourceData,
                         [this](const Type& t, const void* v) { return ToCsvFieldStr(t, v); });
}

// Counterpart of the writing overload: the element converter calls back into this method, so an
// element is parsed by the same rules as a value standing alone.
void CSVSerializer::ParseCsvFieldStr(const Cell& fieldStr, const Type& fieldType, void* out) {
    if (!IsCollectionKind(fieldType.Kind())) {
        ParseCsvFieldStr(fieldStr, fieldType, out, CsvTable::ElementFromText());
        return;
    }
    ParseCsvFieldStr(fieldStr, fieldType, out,
                     [this](const Cell& s, const Type& t, void* o) { ParseCsvFieldStr(s, t, o); });
}

// --- names and fields --------------------------------------------------------------------

std::string CSVSerializer::ConcatFieldName(const std::string& prefix, const std::string& name) {
    // Without the test a top-level column would begin with a separator.
    if (prefix.empty()) return name;
    return prefix + MEMBER_FIELD_SEPARATOR + name;
}

std::string CSVSerializer::GetCSVFieldName(const Field& f, const std::string& prefix) {
    // A column name given to the field wins over the field's own name, unless it is empty.
    // Renaming either one changes the header that files are read by.
    return ConcatFieldName(prefix, f.HasColumn() && !f.ColumnName().empty() ? f.ColumnName() : f.Name());
}

// Puts base class fields before those of derived classes. Fields of one class compare as equal, so
// the stable sort keeps them in the order AllFields gives; unrelated classes fall back on their
// ids to get a fixed order.
int CSVSerializer::declaredTypeComparison(const Field* a, const Field* b) {
    const Type* ta = a->DeclaringType();
    const Type* tb = b->DeclaringType();
    if (ta == tb) return 0;
    if (ta->DerivesFrom(tb)) return 1;
    if (tb->DerivesFrom(ta)) return -1;
    return ta->Id() < tb->Id() ? -1 : 1;
}

const std::vector<const Field*>& CSVSerializer::enumSerializableFields(const Type& type, uint32_t flags) {
    // The filters' answers for a type do not change, so each list is made once per instance.
    auto cached = m_FieldLists.find({&type, flags});
    // Callers loop over the returned list while nested walks add lists for other types, so the
    // container must keep references to its entries valid on insertion.
    if (cached != m_FieldLists.end()) return cached->second;
    std::vector<const Field*> out;
    for (const Field& f : type.AllFields()) {
        if (f.IsStatic()) continue;
        bool keep;
        // With KEY_FIELDS alone only key fields pass, with NON_KEY_FIELDS alone only the others,
        // and with both flags every serializable field.
        if (!(flags & NON_KEY_FIELDS))
            keep = IsSerializableKeyField(f);
        else if (!(flags & KEY_FIELDS))
            keep = IsSerializableNonKeyField(f);
        else
            keep = IsSerializableField(f);
        if (keep) out.push_back(&f);
    }
    StableSort(out, declaredTypeComparison);
    return m_FieldLists.emplace(std::make_pair(&type, flags), std::move(out)).first->second;
}

// --- writing -------------------------------------------------------------------------------

void CSVSerializer::SerializeObject(const Type& type, const void* object) {
    // A root object has no owner, so the key lists start empty. The null row asks for a new one,
    // and `true` lets the object's own key fields identify its rows in child tables.
    MemberTreeNode& root = RootNode(type);
    SerializeStructMember(object, type, root, nullptr, {}, {}, {}, true, KEY_FIELDS | NON_KEY_FIELDS);
}

void CSVSerializer::SerializeStructMember(const void* object, const Type& type, MemberTreeNode& node, Row* row,
                                          const std::string& prefix, const Names& ownerKeyNames,
                                          const Cells& ownerKeyStrs, bool keyFieldSignificant, uint32_t flags) {
    TypeGuard guard(m_TypePath, type);
    // Only a root object arrives without a row; a member or an element shares the row its caller
    // is filling.
    if (!row) row = &node.csvTable.newWriteRecord();
    if (flags & PARENT_KEY_FIELDS) node.csvTable.WriteKeyFieldStr(*row, ownerKeyNames, ownerKeyStrs);
    // Working on copies keeps the keys gathered in this record away from the caller, whose next
    // member must not inherit them.
    Names names = ownerKeyNames;
    Cells strs = ownerKeyStrs;
    if (IsCustomSerializeStruct(type)) {
        const CustomSerializeStructInfo& info = getCustomSerializeStructInfo(type);
        const std::vector<CustomSerializeStructInfo::Value> values = info.serializeFunc(object);
        // The function may return fewer values than the header has entries; the surplus columns
        // are then not written for this row.
        const size_t n = std::min(values.size(), info.fieldHeader.size());
        for (size_t i = 0; i < n; ++i) {
            const bool key = static_cast<int32_t>(i) < info.keyFieldCount;
            SerializeMember(node, *row, ConcatFieldName(prefix, info.fieldHeader[i].first), values[i].get(),
                            *info.fieldHeader[i].second, names, strs, key && keyFieldSignificant);
        }
        return;
    }
    // Key fields go first, because a collection among the other fields copies `names` and `strs`
    // into its rows. With a key id of 7, each row of the child table starts with id 7; in the
    // reverse order the rows could not be traced back to their owner.
    for (const Field* f : enumSerializableFields(type, KEY_FIELDS))
        SerializeMember(node, *row, GetCSVFieldName(*f, prefix), f->Address(object), *f->FieldType(), names, strs,
                        keyFieldSignificant);
    for (const Field* f : enumSerializableFields(type, NON_KEY_FIELDS))
        SerializeMember(node, *row, GetCSVFieldName(*f, prefix), f->Address(object), *f->FieldType(), names, strs,
                        false);
}

// Writes one member according to its kind: a scalar into a cell, a collection into a child table,
// a record into further columns of the same row. Only the scalar branch adds to the key lists it
// is handed; records extend copies of them.
void CSVSerializer::SerializeMember(MemberTreeNode& node, Row& row, const std::string& path, const void* value,
                                    const Type& type, Names& keyNames, Cells& keyStrs, bool appendKeyField) {
    const TypeKind k = type.Kind();
    if (IsScalarKind(k) || (IsRecordKind(k) && IsSerializeToSingleField(RecordTypeOf(type)))) {
        std::string cell = ToCsvFieldStr(type, value);
        const std::string& column = ColumnOf(path);
        if (appendKeyField) {
            keyNames.push_back(column);
            // Copied before WriteField below takes the string by move; swapping the two steps
            // would record an empty or unspecified key.
            keyStrs.emplace_back(cell);
        }
        node.csvTable.WriteField(row, column, std::move(cell));
        return;
    }
    if (IsCollectionKind(k)) {
        if (type.IsNull(value)) return;  // an absent list leaves no sub-table
        MemberTreeNode& child = node.getMemberTreeNode(path);
        const Type& element = *type.ElementType();
        const size_t count = type.Count(value);
        // Every element gets a row that begins with the owner's keys. Its path is empty, so a
        // scalar lands in the column named by ColumnOf and a record's fields carry no prefix.
        for (size_t i = 0; i < count; ++i) {
            Row& elementRow = child.csvTable.newWriteRecord();
            child.csvTable.WriteKeyFieldStr(elementRow, keyNames, keyStrs);
            SerializeMember(child, elementRow, {}, type.Element(value, i), element, keyNames, keyStrs, false);
        }
        // An empty list in a table without columns still writes the header, so the file names the
        // key columns that DeserializeMember searches by. Once there are headers, nothing needs
        // adding.
        if (count == 0 && child.csvTable.fieldHeaders.empty()) {
            child.csvTable.WriteKeyFieldHeader(keyNames);
            SerializeMemberHeader(child, {}, element, keyNames, false);
        }
        return;
    }
    if (IsRecordKind(k)) {
        const void* record = value;
        const Type* recordType = &type;
        // The object behind the pointer decides the type, so a derived record is written with its
        // own fields. A null pointer has no fields to write and throws.
        if (k == TypeKind::SharedRecord) {
            record = type.DynamicPointee(value);
            recordType = type.PointeeType(value);
            if (!record || !recordType)
                throw InvalidOperationException("Object reference not set to an instance of an object (" +
                                                (path.empty() ? std::string("element") : path) + ").");
        }
        // An empty path means the record is a list element, so its key fields join the owner's: an
        // element with key slot 2 under an owner with id 7 marks its own child rows with 7 and 2.
        // A record held under a member name adds no keys.
        SerializeStructMember(record, *recordType, node, &row, path, keyNames, keyStrs, path.empty(),
                              KEY_FIELDS | NON_KEY_FIELDS);
    }
}

// Follows the same branches as SerializeMember but writes only column names, working from declared
// types because there is no value to inspect. Changes to the layout have to be made in both.
void CSVSerializer::SerializeMemberHeader(MemberTreeNode& node, const std::string& path, const Type& type,
                                          Names& keyNames, bool appendKeyField) {
    const TypeKind k = type.Kind();
    if (IsScalarKind(k) || (IsRecordKind(k) && IsSerializeToSingleField(RecordTypeOf(type)))) {
        const std::string& column = ColumnOf(path);
        node.csvTable.WriteHeaderField(column);
        if (appendKeyField) keyNames.push_back(column);
        return;
    }
    if (IsCollectionKind(k)) {
        MemberTreeNode& child = node.getMemberTreeNode(path);
        // A child table that already has columns, from an earlier object for instance, keeps them
        // untouched.
        if (!child.csvTable.fieldHeaders.empty()) return;
        child.csvTable.WriteKeyFieldHeader(keyNames);
        SerializeMemberHeader(child, {}, *type.ElementType(), keyNames, false);
        return;
    }
    if (IsRecordKind(k))
        SerializeStructHeader(RecordTypeOf(type), node, path, keyNames, path.empty(), KEY_FIELDS | NON_KEY_FIELDS);
}

void CSVSerializer::SerializeStructHeader(const Type& type, MemberTreeNode& node, const std::string& prefix,
                                          Names& ownerKeyNames, bool keyFieldSignificant, uint32_t flags) {
    // Uses the same path as SerializeStructMember, so a record type that holds a list of its own
    // type is refused even when that list is empty.
    TypeGuard guard(m_TypePath, type);
    if (flags & PARENT_KEY_FIELDS) node.csvTable.WriteKeyFieldHeader(ownerKeyNames);
    Names names = ownerKeyNames;
    if (IsCustomSerializeStruct(type)) {
        const CustomSerializeStructInfo& info = getCustomSerializeStructInfo(type);
        for (size_t i = 0; i < info.fieldHeader.size(); ++i)
            SerializeMemberHeader(node, ConcatFieldName(prefix, info.fieldHeader[i].first), *info.fieldHeader[i].second,
                                  names, static_cast<int32_t>(i) < info.keyFieldCount && keyFieldSignificant);
        return;
    }
    // Key fields come first here too, so that nested collection headers receive the complete key
    // list and the columns follow the order of written rows.
    for (const Field* f : enumSerializableFields(type, KEY_FIELDS))
        SerializeMemberHeader(node, GetCSVFieldName(*f, prefix), *f->FieldType(), names, keyFieldSignificant);
    for (const Field* f : enumSerializableFields(type, NON_KEY_FIELDS))
        SerializeMemberHeader(node, GetCSVFieldName(*f, prefix), *f->FieldType(), names, false);
}

// --- files ------------------------------------------------------------------------------------

void CSVSerializer::WriteAllFiles(const std::string& filenamePrefix, const std::string& ext,
                                  const FileCreateTextFunc& fileCreateTextFunc) {
    // The root file is named prefix, short type name, extension: "out/" and ".csv" give
    // "out/Item.csv" for a type Item.
    for (const auto& [type, root] : memberTreeRoots)
        WriteTreeToFile(*root, filenamePrefix + type->ShortName(), ext, fileCreateTextFunc);
}

void CSVSerializer::WriteTreeToFile(const MemberTreeNode& node, const std::string& filenameBeforeExt,
                                    const std::string& ext, const FileCreateTextFunc& fileCreateTextFunc) {
    {
        // The block ends the writer's life before the children are visited, so the walk holds one
        // writer at a time, however deep the tree is.
        std::unique_ptr<ICsvTextWriter> writer = fileCreateTextFunc(filenameBeforeExt + ext);
        if (!writer) throw InvalidOperationException("no writer for " + filenameBeforeExt + ext);
        node.csvTable.WriteFile(*writer);
        writer->Close();
    }
    // A child's name extends the parent's, so a nested collection carries the whole chain of
    // member paths in its file name.
    for (const auto& [path, child] : node.childNodes)
        WriteTreeToFile(*child, filenameBeforeExt + MEMBER_FIELD_FILENAME_SEPARATOR + FileNameOfPath(path), ext,
                        fileCreateTextFunc);
}

// Has to be called before any object is read. It replaces only the source: tables already loaded
// stay as they are and are not read again.
void CSVSerializer::SetReadFileSource(std::string filenamePrefix, std::string ext, FileOpenTextFunc fileOpenTextFunc) {
    readingFilenamePrefix = std::move(filenamePrefix);
    readingFileExt = std::move(ext);
    readingFileOpenTextFunc = std::move(fileOpenTextFunc);
}

void CSVSerializer::ReadTable(CsvTable& table, const std::string& filenameBeforeExt) {
    if (!readingFileOpenTextFunc) throw InvalidOperationException("call SetReadFileSource before call");
    // Opens, reads fully and closes in one go; later searches work on the table in memory. A null
    // reader is treated as a failure, not as an empty table.
    std::unique_ptr<ICsvTextReader> reader = readingFileOpenTextFunc(filenameBeforeExt + readingFileExt);
    if (!reader) throw InvalidOperationException("cannot open " + filenameBeforeExt + readingFileExt);
    table.ReadFile(*reader);
    reader->Close();
}

// --- reading -------------------------------------------------------------------------------------

void CSVSerializer::DeserializeUpdateObject(const Type& type, void* object) {
    // Checked up front so that a missing source is reported before a tree is created. The object
    // must already hold its key values, since they select the row that fills the rest.
    if (!readingFileOpenTextFunc) throw InvalidOperationException("call SetReadFileSource before call");
    MemberTreeNode& root = RootNode(type);
    DeserializeUpdateStructMember(object, type, readingFilenamePrefix + type.ShortName(), root, nullptr, {}, {}, {},
                                  true);
}

void CSVSerializer::DeserializeUpdateStructMember(void* object, const Type& type, const std::string& filename,
                                                  MemberTreeNode& node, const Row* row, const std::string& prefix,
                                                  const Names& ownerKeyNames, const Cells& ownerKeyStrs,
                                                  bool keyFieldSignificant) {
    // The guard stays in place through the nested calls, so the depth of the walk is bounded by
    // the number of distinct record types.
    TypeGuard guard(m_TypePath, type);
    const bool custom = IsCustomSerializeStruct(type);
    // Without a row, the record is looked up by its own keys. They are turned into text by the
    // same ToCsvFieldStr that writes them, so both sides are compared in one form.
    if (!row) {
        Names searchNames = ownerKeyNames;
        Cells searchStrs = ownerKeyStrs;
        if (custom) {
            const CustomSerializeStructInfo& info = getCustomSerializeStructInfo(type);
            const std::vector<CustomSerializeStructInfo::Value> values = info.serializeFunc(object);
            for (int32_t i = 0; i < info.keyFieldCount && static_cast<size_t>(i) < values.size(); ++i) {
                searchNames.push_back(ConcatFieldName(prefix, info.fieldHeader[i].first));
                searchStrs.emplace_back(ToCsvFieldStr(*info.fieldHeader[i].second, values[i].get()));
            }
        } else {
            for (const Field* f : enumSerializableFields(type, KEY_FIELDS)) {
                searchNames.push_back(GetCSVFieldName(*f, prefix));
                searchStrs.emplace_back(ToCsvFieldStr(*f->FieldType(), f->Address(static_cast<const void*>(object))));
            }
        }
        // A table this instance has already written or read is used as it stands; its file is
        // opened only the first time.
        if (!node.csvTable.hasWrittenOrRead()) ReadTable(node.csvTable, filename);
        try {
            row = node.csvTable.SearchFirstRecord(searchNames, searchStrs);
        } catch (const std::exception&) {
            // Nesting keeps the original exception as the cause and adds the name of the table in
            // which the search failed.
            std::throw_with_nested(KeyNotFoundException("key field(s) missing in " + filename + ".csv"));
        }
        if (!row)
            throw KeyNotFoundException("record not found in " + filename + ".csv key fields [" + Join(searchNames) +
                                       "], value [" + JoinCells(searchStrs) + "]");
    }
    // The search lists are not reused: these start from the owner's keys again and grow as key
    // cells are read from the row, and only when keyFieldSignificant is set.
    Names names = ownerKeyNames;
    Cells strs = ownerKeyStrs;
    if (custom) {
        const CustomSerializeStructInfo& info = getCustomSerializeStructInfo(type);
        // Holds just the entries whose column was found, so deserializeFunc has to cope with
        // missing names.
        std::map<std::string, CustomSerializeStructInfo::Value> values;
        for (size_t i = 0; i < info.fieldHeader.size(); ++i) {
            const auto& [name, entryType] = info.fieldHeader[i];
            CustomSerializeStructInfo::Value value = entryType->CreateShared();
            const bool key = static_cast<int32_t>(i) < info.keyFieldCount && keyFieldSignificant;
            if (DeserializeMember(node, filename, *row, ConcatFieldName(prefix, name), value.get(), *entryType, names,
                                  strs, key))
                values[name] = std::move(value);
        }
        info.deserializeFunc(object, values);
        return;
    }
    // As in writing, keys come before the rest: a collection field finds its child rows with the
    // names and cells collected by this loop.
    for (const Field* f : enumSerializableFields(type, KEY_FIELDS))
        DeserializeMember(node, filename, *row, GetCSVFieldName(*f, prefix), f->Address(object), *f->FieldType(),
                          names, strs, keyFieldSignificant);
    for (const Field* f : enumSerializableFields(type, NON_KEY_FIELDS))
        DeserializeMember(node, filename, *row, GetCSVFieldName(*f, prefix), f->Address(object), *f->FieldType(),
                          names, strs, false);
}

// Reads one member into `out`, mirroring SerializeMember. For a scalar, false means the column is
// missing and `out` was not touched, so the field keeps its earlier value.
bool CSVSerializer::DeserializeMember(MemberTreeNode& node, const std::string& filename, const Row& row,
                                      const std::string& path, void* out, const Type& type, Names& keyNames,
                                      Cells& keyStrs, bool appendKeyField) {
    const TypeKind k = type.Kind();
    if (IsScalarKind(k) || (IsRecordKind(k) && IsSerializeToSingleField(RecordTypeOf(type)))) {
        const std::string& column = ColumnOf(path);
        Cell cell;
        if (!node.csvTable.ReadField(row, column, cell)) return false;
        ParseCsvFieldStr(cell, type, out);
        if (appendKeyField) {
            keyNames.push_back(column);
            // The cell goes in as it stood in the row, without being converted to a value and
            // back, so child rows are searched with the very text the parent holds.
            keyStrs.push_back(cell);
        }
        return true;
    }
    if (IsCollectionKind(k)) {
        MemberTreeNode& child = node.getMemberTreeNode(path);
        const std::string childFile = filename + MEMBER_FIELD_FILENAME_SEPARATOR + FileNameOfPath(path);
        // Loaded for the first owner that needs it; further owners search the same table in
        // memory.
        if (!child.csvTable.hasWrittenOrRead()) ReadTable(child.csvTable, childFile);
        const std::vector<const Row*>* rows = nullptr;
        try {
            rows = &child.csvTable.SearchAllRecords(keyNames, keyStrs);
        } catch (const std::exception&) {
            std::throw_with_nested(KeyNotFoundException("key field(s) missing in " + childFile + ".csv"));
        }
        // A new collection of one element per row, each left at its default when its
        // column is missing. (Reading the elements searches only tables below the
        // child, never the child's index, so the rows stay valid.)
        const std::vector<const Row*>& elementRows = *rows;
        // When no row matches, the member becomes a collection of length zero. Elements it held
        // before are replaced, not merged.
        type.CreateWithLength(out, elementRows.size());
        const Type& element = *type.ElementType();
        for (size_t i = 0; i < elementRows.size(); ++i)
            DeserializeMember(child, childFile, *elementRows[i], {}, type.Element(out, i), element, keyNames, keyStrs,
                              false);
        return true;
    }
    if (IsRecordKind(k)) {
        const Type& record = RecordTypeOf(type);
        // The record is read into a new object of the declared type, so a column that is missing
        // leaves that type's default and not the old value in `out`.
        std::shared_ptr<void> fresh = record.CreateShared();
        // Passing the current row skips the key search, and `path` becomes the prefix under which
        // the record's columns are found.
        DeserializeUpdateStructMember(fresh.get(), record, filename, node, &row, path, keyNames, keyStrs,
                                      path.empty());
        // A shared record takes over the new object itself; an embedded one is assigned from it,
        // and the temporary is freed on return.
        if (k == TypeKind::SharedRecord)
            type.SetShared(out, std::move(fresh));
        else
            type.Copy(out, fresh.get());
        return true;
    }
    // Reached only by kinds that are neither scalar, collection nor record, which
    // IsSerializableField keeps out of the field lists.
    return false;
}
