// The error kinds the launcher raises. Each carries the message the user sees.
#pragma once
#include <stdexcept>
#include <string>

namespace win {

// Where an error was raised in the launcher's sources, for the diagnosis file.
struct SourcePlace {
    const char* file;
    int line;
};
#define TESMIRO_HERE (::win::SourcePlace{__FILE__, __LINE__})

// Every error is made with its place: TESMIRO_RAISE(kind or maker, its arguments)
// adds it as the last argument. The error is made in the throw itself, never
// moved: a moved runtime_error pulls a second string implementation in.
#define TESMIRO_RAISE(make, ...) throw make(__VA_ARGS__, TESMIRO_HERE)

class Exception : public std::runtime_error {
public:
    Exception(const std::string& message, SourcePlace place) : std::runtime_error(message), place_(place) {}
    // Where it was raised ("launcher/File.cpp:12"); the text is made only when shown.
    std::string Place() const;

private:
    SourcePlace place_;
};

// Registry access failures (wrong value type, unreadable data, key creation).
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// A COM call returned a failure status.
class EOleSysError : public Exception {
public:
    using Exception::Exception;
};

// A COM object does not offer an interface the caller needs.
class EIntfCastError : public Exception {
public:
    using Exception::Exception;
};

// A file operation failed; code is the operating system's error code.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, unsigned long code, SourcePlace place)
        : Exception(message, place), code_(code) {}
    unsigned long code() const { return code_; }

private:
    unsigned long code_;
};

// The socket layer could not be started or a socket could not be opened.
class UDPSockError : public Exception {
public:
    using Exception::Exception;
};

// A Win32 call the program cannot go on without failed: names the API and its error code.
class EWin32Error : public Exception {
public:
    EWin32Error(const char* api, unsigned long code, SourcePlace place);
    unsigned long code() const { return code_; }

private:
    unsigned long code_;
};

// The system's message text for an error or HRESULT, without a trailing line end;
// empty when the system has none.
std::string SystemMessageText(unsigned long code);

// Builds an EOleSysError from an HRESULT: the system's text, or "OLE error %.8x".
EOleSysError OleError(long status, SourcePlace place);

} // namespace win
