#pragma once
// JSONObject — the document model of all JSON in the game.
//
// Every server reply, SDK payload and command result is parsed into a tree of
// JSONObject values (JSONObjectParser), walked with a few accessors and
// printed back to text. The tree is a small class hierarchy: this base class
// answers every operation with a default (a neutral value, a warning in the
// log, or an InvalidOperationException), and one nested subclass per JSON kind
// overrides the operations of its own kind. A caller never tests the class: it
// asks any value for any operation.
//
// A plain JSONObject is the JSON null. Values are shared references
// (JSONObjectPtr): a container holds references to its children, putting one
// value into two containers shares it, and nothing copies a tree. An absent
// value is a null JSONObjectPtr.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/JSONListAllocator.h"
#include "foundation/json/JSONRef.h"
#include "foundation/util/Nullable.h"

namespace engine {
template <class E>
class EnumBuilder;
}

class JSONObject;
class JSONNodeArena;
using JSONObjectPtr = JSONRef<JSONObject>;  // a shared reference to a value; null when absent
using JSONList = std::vector<JSONObjectPtr, JSONListAllocator<JSONObjectPtr>>;  // the values of a container, in order
using JSONKeyList = std::vector<std::string, JSONListAllocator<std::string>>;    // the keys of an object, in field order

class JSONObject : public Nullable {
public:
    // The kind code. The JSON null is NULL_ (NULL itself is a macro in C++);
    // its reflected name is "NULL".
    enum class Type : int { NULL_ = 0, STRING = 1, NUMBER = 2, OBJECT = 3, ARRAY = 4, BOOL = 5 };
    friend void Reflect(engine::EnumBuilder<Type>& e);

    class JSONBool;
    class JSONNumber;
    class JSONString;
    class JSONStruct;
    class JSONArray;

    Type type;  // kind code; set by the constructor and not changed afterwards

    explicit JSONObject(Type kind = Type::NULL_) : type(kind) {}
    ~JSONObject() override = default;

    // A new value of kind T on the heap, with its first reference.
    template <class T = JSONObject, class... Args>
    static JSONRef<T> New(Args&&... args) {
        return JSONRef<T>::Adopt(new T(std::forward<Args>(args)...));
    }

    // The reference count, for JSONRef. A value is destroyed when its last
    // reference goes; one made in a reader's arena gives its memory back to
    // the arena. The sole holder of a value drops it without an atomic
    // step: nobody else can take a new reference meanwhile.
    void RetainRef() const noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void ReleaseRef() const noexcept {
        if (m_refs.load(std::memory_order_acquire) == 1 || m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Destroy();
        }
    }

    // ---- Virtual operations, in slot order -------------------------------

    // The compact JSON text for the null value; each kind overrides it.
    virtual std::string ToString() const;
    // True when the kind code is NULL_.
    virtual bool isNull() const;
    // "null" for the null value, else the kind code's name (such as "STRING").
    virtual std::optional<std::string> str() const;
    // Sets the text of a string or the source text of a number; else nothing.
    virtual void str(std::optional<std::string> value);
    // True for a number last set as a 32-bit integer.
    virtual bool isIntegerFormat() const;
    // The number as a 64-bit float; InvalidOperationException on other kinds.
    virtual double n() const;
    virtual void n(double value);
    // The number as a 32-bit integer; InvalidOperationException on other kinds.
    virtual std::int32_t ni() const;
    virtual void ni(std::int32_t value);
    // The number as a 32-bit float; InvalidOperationException on other kinds.
    virtual float nf() const;
    virtual void nf(float value);
    // The boolean; InvalidOperationException on other kinds.
    virtual bool b() const;
    virtual void b(bool value);
    // Read-only view of the values of a container (it follows later changes);
    // null for the other kinds.
    virtual const JSONList* list() const;
    // Read-only view of the keys of an object; null for the other kinds.
    virtual const JSONKeyList* keys() const;
    // Appends to an array; other kinds log a warning and change nothing.
    virtual void Add(JSONObjectPtr obj);
    // Removes the entry at index from a container; other kinds do nothing.
    virtual void RemoveAt(int index);
    // Appends a field to an object (duplicates allowed); other kinds warn.
    virtual void AddField(std::string name, JSONObjectPtr obj);
    // Replaces the first field of that name or appends it; other kinds warn.
    virtual void SetField(std::string name, JSONObjectPtr obj);
    // The value of the first field of that name; null when there is none.
    virtual JSONObjectPtr GetField(std::string_view name) const;
    virtual bool HasField(std::string_view name) const;
    // Removes the first field of that name, if any.
    virtual void RemoveField(std::string_view name);
    // Empties a container or resets a scalar.
    virtual void Clear();
    // The value at a position: InvalidOperationException for a kind without a
    // list, ArgumentOutOfRangeException outside the list.
    virtual JSONObjectPtr Item(int index) const;
    // Replaces the value at a position; InvalidOperationException for a kind
    // without a list, ArgumentOutOfRangeException outside the list.
    virtual void Item(int index, JSONObjectPtr value);

    // ---- Non-virtual operations ------------------------------------------

    // Lookup by key: GetField and SetField.
    JSONObjectPtr Item(std::string_view key) const;
    void Item(std::string key, JSONObjectPtr value);

    // Wrap a plain value and add it as a field (number values get no token).
    void AddField(std::string name, bool val);
    void AddField(std::string name, float val);
    void AddField(std::string name, int val);
    void AddField(std::string name, std::optional<std::string> val);
    void AddField(std::string name, const char* val);
    // An absent value, spelled nullptr: adds nothing, like an absent JSONObjectPtr.
    void AddField(std::string name, std::nullptr_t);

    // The scalar fields of an object as texts: booleans "True"/"False",
    // numbers in the 15-digit form of n, strings as str (an absent text as the
    // empty text). Other values are left out with a warning. A non-object
    // logs a warning and answers nullopt; a key present twice throws
    // ArgumentException.
    std::optional<std::map<std::string, std::string>> ToDictionary() const;

    // True when json is absent or the JSON null.
    static bool IsNullOrNullJson(const JSONObjectPtr& json);
    // A new JSON null value on every call; there is no shared null instance.
    static JSONObjectPtr nullJO();

    static JSONObjectPtr CreateJSONObject();
    static JSONObjectPtr CreateJSONArray();
    static JSONObjectPtr CreateJSONString(std::optional<std::string> str);
    static JSONObjectPtr CreateJSONNumber(double value);
    static JSONObjectPtr CreateJSONNumber(double value, std::optional<std::string> token);
    static JSONObjectPtr CreateJSONNumber(int value);
    // The token is dropped: an integer always prints in plain decimal.
    static JSONObjectPtr CreateJSONNumber(int value, std::optional<std::string> token);
    static JSONObjectPtr CreateJSONNumber(float value);
    static JSONObjectPtr CreateJSONNumber(float value, std::optional<std::string> token);
    static JSONObjectPtr CreateJSONBool(bool value);

    // The reflected name of a kind code ("NULL", "STRING", ...; an unknown
    // code as its number).
    static std::string TypeName(Type kind);

    // Marks a value just placed in a reader's arena (which holds a
    // reference for it until it is destroyed).
    void PlaceInArena(JSONNodeArena* arena) noexcept { m_arena = arena; }

private:
    void Destroy() const noexcept;

    mutable std::atomic<std::uint32_t> m_refs{1};  // references to this value; the first is its maker's
    JSONNodeArena* m_arena = nullptr;              // arena holding this value's memory, or null for the heap
};

#include "foundation/json/JSONObjectArray.h"
#include "foundation/json/JSONObjectBool.h"
#include "foundation/json/JSONObjectNumber.h"
#include "foundation/json/JSONObjectString.h"
#include "foundation/json/JSONObjectStruct.h"
