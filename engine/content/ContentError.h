#pragma once
// engine::ContentError — a scene or template file that cannot be loaded.
//
// It names the file and the place: a JSON pointer to the offending value
// ("/objects/3/components/1/fields/speed") and, for syntax errors, the line
// and column (1-based) where the reader stopped. what() reads
//     content/scenes/Arena.json: /objects/0/components/2/type: unknown component type "Mover"
//     content/scenes/Arena.json: line 4, column 17: syntax error ...

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string message);
    ContentError(std::string file, int line, int column, std::string message);

    const std::string& File() const { return m_File; }
    const std::string& Pointer() const { return m_Pointer; }  // "" for syntax errors
    int Line() const { return m_Line; }                        // 0 unless a syntax error
    int Column() const { return m_Column; }                    // 0 unless a syntax error
    const std::string& Message() const { return m_Message; }   // the message without the place

private:
    std::string m_File;     // file as given to the loader
    std::string m_Pointer;  // JSON pointer of the offending value
    int m_Line = 0;         // syntax errors: line of the failure
    int m_Column = 0;       // syntax errors: column of the failure
    std::string m_Message;  // what is wrong
};

}  // namespace engine
