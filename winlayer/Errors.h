// The error kinds the launcher raises. Each carries the message the user sees.
#pragma once
#include <stdexcept>
#include <string>

namespace win {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Where it was raised ("launcher/File.cpp:12"), for the diagnosis file; empty
    // when raised without TESMIRO_RAISE.
    std::string Place() const;

private:
    struct NotedPlace {
        const char* file;
        int line;
    };
    static inline NotedPlace noted_{nullptr, 0};
    static NotedPlace TakeNotedPlace() noexcept {
        const NotedPlace place = noted_;
        noted_.file = nullptr;
        return place;
    }
    // Taken from TESMIRO_RAISE when it made this error; the text is made only when shown.
    NotedPlace place_ = TakeNotedPlace();
    friend void NoteRaisePlace(const char* file, int line) noexcept;
};

// The place the error made next is raised at. Errors are made on the one GUI thread.
inline void NoteRaisePlace(const char* file, int line) noexcept { Exception::noted_ = {file, line}; }

// Raises an error that keeps the place it was raised from. The error is made in
// the throw itself, never moved: a moved runtime_error pulls a second string
// implementation into the program.
#define TESMIRO_RAISE(error) throw(::win::NoteRaisePlace(__FILE__, __LINE__), error)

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
    EInOutError(const std::string& message, unsigned long code) : Exception(message), code_(code) {}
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
    EWin32Error(const char* api, unsigned long code);
    unsigned long code() const { return code_; }

private:
    unsigned long code_;
};

// The system's message text for an error or HRESULT, without a trailing line end;
// empty when the system has none.
std::string SystemMessageText(unsigned long code);

// Builds an EOleSysError from an HRESULT: the system's text, or "OLE error %.8x".
EOleSysError OleError(long status);

} // namespace win
