#pragma once
// engine::ContentValueReader — reads authored JSON values into reflected
// fields. Used only inside engine/content (it sees the JSON library).
//
// Every value is checked against the field's kind; a mismatch is a
// ContentError at the value's JSON pointer. Object references and the
// targets of bound listeners cannot be resolved while the tree is still
// being built, so the reader records them and the loader resolves them
// once every object and component exists.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/events/BoundEventBase.h"
#include "engine/core/reflect/Type.h"

namespace engine {

// A reference field waiting for the tree: {"ref": path [, "component": type]},
// {"resource": path}, {"asset": project path} (a file of an open bundle) and,
// for an asset, either with "name": sub.
struct PendingReference {
    void* holder = nullptr;         // address of the Ref<T> value
    const Type* refType = nullptr;  // its ObjectRef type
    std::string path;               // object path inside the file ("" for a resource)
    const Type* component = nullptr;  // the component type asked for, or null
    std::string resource;           // resources path without extension
    std::string assetPath;          // project path of a file in an open bundle ("Assets/...")
    std::string subName;            // with a resource or asset: the sub-asset of that name ("" for the main object)
    std::string pointer;            // JSON pointer of the reference, for errors
};

// A bound listener waiting for its target (and object argument).
struct PendingListener {
    BoundEventBase* event = nullptr;  // the event holding it
    size_t index = 0;                 // its place in event->BoundListeners()
    const Type* component = nullptr;  // resolved component type
    const Type* argComponent = nullptr;  // object argument: component type, or null for the object itself
    std::string pointer;              // JSON pointer of the listener, for errors
};

class ContentValueReader {
public:
    // Deepest JSON pointer (in levels) a content file may use: reading is
    // recursive, and a bound keeps a hostile file from exhausting the stack.
    static constexpr int kMaxDepth = 128;
    // Fails when a pointer is deeper than kMaxDepth.
    void CheckDepth(const std::string& pointer) const;

    explicit ContentValueReader(std::string file) : m_File(std::move(file)) {}

    // Parses a content text; a syntax error is a ContentError with the line
    // and column where reading stopped.
    static nlohmann::json ParseText(const std::string& text, const std::string& file);

    // Reads `value` into the value of `type` at `address`; `pointer` is the
    // value's JSON pointer.
    void Read(const nlohmann::json& value, const Type* type, void* address, const std::string& pointer);
    // Reads an object of field values ({"name": value, ...}) into an
    // instance of `type`; fields not named keep their values.
    void ReadFields(const nlohmann::json& fields, const Type* type, void* instance, const std::string& pointer);

    std::vector<PendingReference>& References() { return m_References; }
    std::vector<PendingListener>& Listeners() { return m_Listeners; }

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

    // Appends a token to a JSON pointer ("~" and "/" escaped).
    static std::string Child(const std::string& pointer, const std::string& token);
    static std::string Child(const std::string& pointer, size_t index);
    // The JSON kind of a value, for messages ("a string", "an array").
    static std::string Describe(const nlohmann::json& value);

private:
    void ReadInteger(const nlohmann::json& value, const Type* type, void* address, const std::string& pointer);
    void ReadReference(const nlohmann::json& value, const Type* type, void* address, const std::string& pointer);
    void ReadListeners(const nlohmann::json& value, const Type* type, void* address, const std::string& pointer);

    std::string m_File;                          // file named in errors
    std::vector<PendingReference> m_References;  // references to resolve
    std::vector<PendingListener> m_Listeners;    // listeners to resolve
};

}  // namespace engine
