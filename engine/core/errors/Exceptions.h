#pragma once
// The game's exception hierarchy. Operations throw only where their contract
// says they fail with an error; callers catch and log. Messages are the
// operation's own texts (with a position where the reader gives one).

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

// Base of every error the game code throws.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Text that does not have the expected form (readers, parsers, formats).
class FormatException : public Exception {
public:
    using Exception::Exception;
};

// A number that does not fit its type.
class OverflowException : public Exception {
public:
    using Exception::Exception;
};

// A bad argument: absent where required, or of the wrong form.
class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

// An argument outside its allowed range (an index, a length, a count).
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// A value read as a kind it is not.
class InvalidCastException : public Exception {
public:
    using Exception::Exception;
};

// A call that the object's current state does not allow.
class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

// A lookup of a key that is not there.
class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

// A request for something the type does not support.
class NotSupportedException : public Exception {
public:
    using Exception::Exception;
};

// A failure to turn a record into text or back, with the error that caused it.
class SerializationException : public Exception {
public:
    explicit SerializationException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message), m_Inner(std::move(inner)) {}

    // The error that caused this one, or null.
    std::exception_ptr Inner() const { return m_Inner; }

private:
    std::exception_ptr m_Inner;  // cause, rethrowable by the caller
};
