#pragma once
// JSONObjectSerializer — maps records to JSONObject trees and back, field
// by field, through the reflection registry.
//
// Writing makes plain trees without reference ids. Reading understands
// shared records (std::shared_ptr): an object may be written once in full
// with "__serialRefID" and referred to elsewhere by that number alone, so a
// graph with sharing and cycles is rebuilt with one object per id. Call
// traverseForInternalId on a document first when its ids may point ahead.
//
// Kinds: std::vector / std::optional<std::vector> are the collection class,
// std::array the one-dimensional array (reading an array of another length
// is an argument error), value records and engine values the value types,
// shared records the class types that take part in references. The
// registry knows no properties, so no property ever takes part.
//
// Outside input is bounded: reading stops with a serialization error deeper
// than MAX_DEPTH levels (a chain of ids recurses once per id), and writing
// fails on a shared object already on its own path from the root (a cycle)
// or deeper than MAX_DEPTH. A shared object met again on another branch is
// written again in full. An id recorded for an object of one type that
// reaches a field of an unrelated type is an invalid-cast error.
//
// Records that refer to each other (a cycle) keep each other alive: a read
// that fails empties the shared links of every record it filled, so its
// graph is freed; the graph of a read that succeeded belongs to the caller,
// who frees a cyclic one with Unlink.
//
// Errors of an element or member are wrapped at each level by OnException
// into serialization errors, so the message starts with the whole path from
// the top (".items[3].name value is not a string").

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONObject.h"

class JSONObjectSerializer {
public:
    static constexpr const char* INTERNAL_ID_FIELD = "__serialRefID";         // an object's reference id
    static constexpr const char* TYPE_NAME_FIELD = "__kiln_componentType";    // type of a definition found by id
    static constexpr const char* REF_TYPE_NAME_FIELD = "__objectType";        // type of an object met in place
    static constexpr int MAX_DEPTH = 200;  // nesting levels read or written before the walk gives up

    // A built object and the registered type it was built as.
    struct Reference {
        std::shared_ptr<void> object;        // the object
        const engine::Type* type = nullptr;  // its type (the record type, not the shared holder)
    };

    using CreatorCallback = std::function<std::shared_ptr<void>(const engine::Type& type)>;
    using CreatingTypeCallback =
        std::function<const engine::Type*(const engine::Type& declared, const std::optional<std::string>& name)>;
    using ResolveExternalReference = std::function<Reference(const engine::Type& declared, const JSONObjectPtr& json,
                                                             bool& sourceJSONIsDefinition)>;
    using RegisterExternalReference = std::function<void(const JSONObjectPtr& json, const Reference& object)>;

    std::unordered_map<int32_t, JSONObjectPtr> internalIdToJSONTable;  // id -> its definition
    std::unordered_map<int32_t, Reference> internalIdToObjectTable;    // id -> the object built for it
    std::unordered_map<const void*, int32_t> objectToInternalIdTable;  // built object -> its id
    CreatorCallback creatorCallback;              // makes an instance; default: parameterless construction
    CreatingTypeCallback creatingTypeCallback;    // picks the type to create; default: the declared type
    ResolveExternalReference resolveExternalReference;    // consulted before the tables; may be empty
    RegisterExternalReference registerExternalReference;  // told of every recorded object; may be empty

    JSONObjectSerializer();
    virtual ~JSONObjectSerializer() = default;

    // --- writing and reading ------------------------------------------------------
    JSONObjectPtr ToJSON(const engine::Type& type, const void* sourceData);
    template <class T>
    JSONObjectPtr ToJSON(const T& value) {
        return ToJSON(*engine::TypeOf<T>(), &value);
    }
    // Stores the value read as `targetType` into `out` (an instance of that type).
    void createFromJSON(const engine::Type& targetType, const JSONObjectPtr& sourceJSON, void* out);
    template <class T>
    T createFromJSON(const JSONObjectPtr& sourceJSON) {
        T value{};
        createFromJSON(*engine::TypeOf<T>(), sourceJSON, &value);
        return value;
    }
    // Empties every shared link of the graph reachable from `value` (of
    // `type`; a shared holder passed itself is emptied too): each record is
    // visited once, so records that only the graph held, cycles included,
    // are freed. Links held outside the graph are not touched.
    static void Unlink(const engine::Type& type, void* value);
    template <class T>
    static void Unlink(T& value) {
        Unlink(*engine::TypeOf<T>(), &value);
    }
    // Indexes every object of the tree with a number "__serialRefID" (the first definition wins).
    void traverseForInternalId(const JSONObjectPtr& sourceJSON);

    static const engine::Type* defaultCreatingType(const engine::Type& declared, const std::optional<std::string>& name);
    // The named type when it is the declared type or derives from it; otherwise the declared type.
    static const engine::Type* originalCreatingType(const engine::Type& declared,
                                                    const std::optional<std::string>& name);
    [[noreturn]] static void OnExceptionRethrow(const std::string& sourceField, std::exception_ptr ex);

    // --- decisions, in their fixed order -------------------------------------------
    // A failure of the member or element `sourceField` ("[3]", ".name"); the
    // default fails with a serialization error carrying the path.
    virtual void OnException(const std::string& sourceField, std::exception_ptr ex);
    virtual Reference resolveReference(const engine::Type& fieldType, const JSONObjectPtr& sourceJSON,
                                       bool& sourceJSONIsDefinition);
    virtual void registerReference(const JSONObjectPtr& sourceJSON, const Reference& targetClassInstance);
    virtual bool IsSerializeField(const engine::Field& field);
    virtual bool IsSerializeType(const engine::Type& type);
    virtual bool IsSerializeCollectionClass(const engine::Type& type);
    virtual bool IsSerializeCollectionAndElement(const engine::Type& type);

    // The 32-bit reference id of a number value (its 64-bit value truncated).
    static int32_t ReferenceId(const JSONObject& number);

private:
    class PathError;

    JSONObjectPtr Write(const engine::Type& type, const void* value);
    JSONObjectPtr WriteObject(const engine::Type& type, const void* record);
    void Read(const engine::Type& type, const JSONObjectPtr& json, void* out);
    void ReadShared(const engine::Type& holderType, const JSONObjectPtr& json, void* out);
    Reference ReadRecord(const engine::Type& type, const JSONObjectPtr& source);
    void ReadMembers(const engine::Type& type, const JSONObjectPtr& json, void* record);
    // The recorded object as the declared record type, or an invalid-cast error.
    std::shared_ptr<void> AsDeclared(const Reference& ref, const engine::Type& declared) const;

    // Empties the shared links of `value` and of the values and lists it
    // holds; with `deep` also those of the records they reach.
    static void UnlinkWalk(const engine::Type& type, void* value, bool deep);

    int m_Depth = 0;                             // current nesting of the walk
    std::vector<Reference>* m_Filled = nullptr;  // records the outermost read has filled, while it runs
    std::vector<const void*> m_WritePath;        // shared objects on the path being written
};
