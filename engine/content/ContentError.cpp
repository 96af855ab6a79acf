/*
 * Composes what() from either kind of place, a JSON pointer or a line and column, and keeps the
 * parts for callers.
 */
#include "engine/content/ContentError.h"

namespace engine {

// The base is initialised first, so its text is complete before the members move the strings away.
ContentError::ContentError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message),
      m_File(std::move(file)),
      m_Pointer(std::move(pointer)),
      m_Message(std::move(message)) {}

ContentError::ContentError(std::string file, int line, int column, std::string message)
    : std::runtime_error(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         message),
      m_File(std::move(file)),
      m_Line(line),
      m_Column(column),
      m_Message(std::move(message)) {}

}  // namespace engine
