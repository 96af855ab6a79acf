#pragma once
// engine::Method — a method callable by name on an engine object.
//
// Delayed calls, messages, content-bound listeners and animation events all
// call through this table. A method takes no argument or one argument of a
// small set of kinds; its result (if any) comes back as std::any so that a
// caller that expects a routine can start it.
//
// Besides the scalar kinds and engine objects, an argument may be a value of
// a registered value type (an engine value such as Vector2 or Vector3, or a
// plain record): a joystick's value-changed event passes its vector to the
// listener bound to it. Such an argument carries its registered type, and a
// method accepts it only when that type is exactly its parameter's type.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace engine {

class Object;
class Type;

enum class ArgKind : uint8_t { None, Bool, Int, Float, Text, Object, Value };

// An argument of a registered value type (engine value or plain record).
struct ValueArg {
    const Type* type = nullptr;  // registered type of the value
    std::any value;              // the value, held as exactly that C++ type
};

// One argument value: none, bool, int, float, text, an engine object or a value.
using MethodArg = std::variant<std::monostate, bool, int32_t, float, std::string, Object*, ValueArg>;

ArgKind ArgKindOf(const MethodArg& arg);
const char* ArgKindName(ArgKind kind);

class Method {
public:
    using Caller = std::function<std::any(Object*, const MethodArg&)>;

    Method(std::string name, ArgKind arg, const Type* argType, const Type* declaringType, Caller caller);

    const std::string& Name() const { return m_Name; }
    ArgKind Argument() const { return m_Arg; }
    // For an Object argument: the parameter's object type (null = any Object);
    // for a Value argument: the parameter's value type.
    const Type* ArgumentType() const { return m_ArgType; }
    const Type* DeclaringType() const { return m_DeclaringType; }

    // Calls the method on `target`. Throws InvalidCastException when the
    // target is not of the declaring type, or when the argument is not of
    // the method's kind (an Object argument of the wrong type included; a
    // null object is passed as null). The result is empty for void methods;
    // a method returning a Routine gives it as std::shared_ptr<Routine>, not
    // started (calls by name through the engine start it on the target).
    std::any Invoke(Object* target, const MethodArg& arg = {}) const;

private:
    std::string m_Name;           // name it is called by
    ArgKind m_Arg;                // kind of its one argument, or None
    const Type* m_ArgType;        // object type of an Object argument
    const Type* m_DeclaringType;  // type whose registration listed it
    Caller m_Caller;              // casts the target and argument and calls
};

}  // namespace engine
