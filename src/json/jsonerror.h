#pragma once

#include <stdexcept>
#include <string>

// A JSON text that does not read as the reader expects. Type errors name the
// member and the expected type, format errors carry fixed messages or the
// parser's; path() tells where, e.g. "sections[0].lessons[2].pages[0].width".
class JsonError : public std::runtime_error
{
public:
    enum class Kind { Type, Format };
    JsonError(Kind kind, const std::string &message, std::string path = {})
        : std::runtime_error(message), m_kind(kind), m_path(std::move(path)) {}
    Kind kind() const { return m_kind; }
    const std::string &path() const { return m_path; }

private:
    Kind m_kind;
    std::string m_path;
};

// The reader was asked to stop before it reached the end of the text.
class JsonReadStopped : public std::runtime_error
{
public:
    JsonReadStopped() : std::runtime_error("Reading stopped") {}
};
