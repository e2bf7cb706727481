// An owner lets go of what it holds exactly once, on every way out: its scope's
// end, a reset, a move over it, a put; what it releases or hands on stays open.
// Each kind of handle is checked by what the system says of the handle itself.
#include "Handles.h"

#include <gtest/gtest.h>

#include <objidl.h>
#include <ws2tcpip.h>

#include <map>
#include <string>
#include <utility>

namespace {

std::string BesideThisProgram(const std::string& name) {
    char path[MAX_PATH * 4] = "";
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n < sizeof path ? n : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

// Each kind: makes a fresh object of its kind and tells whether one is still open.
// Where a closed handle's value could come back for a new object, the kind looks
// at the object instead (a name, a port, a file's sharing).

// A named event exists while a handle to it is open.
struct KernelKind {
    using Owner = win::Handle;
    static HANDLE Failed() { return OpenEventA(SYNCHRONIZE, FALSE, "Local\\TesmiroHandlesTest.none"); }
    std::map<HANDLE, std::string> names;
    int made = 0;
    HANDLE Make() {
        const std::string name = "Local\\TesmiroHandlesTest." + std::to_string(GetCurrentProcessId()) + "." +
                                 std::to_string(made++);
        HANDLE h = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
        names[h] = name;
        return h;
    }
    bool IsOpen(HANDLE h) {
        win::Handle probe(OpenEventA(SYNCHRONIZE, FALSE, names[h].c_str()));
        return static_cast<bool>(probe);
    }
};

// A file opened to no one else: a second opening fails while it is open.
struct FileKind {
    using Owner = win::FileHandle;
    static HANDLE Failed() { return CreateFileA("C:\\no such folder\\none", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); }
    std::map<HANDLE, std::string> paths;
    HANDLE Make() {
        char folder[MAX_PATH] = "", path[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "hnd", 0, path);
        HANDLE h = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        paths[h] = path;
        return h;
    }
    bool IsOpen(HANDLE h) {
        win::FileHandle probe(CreateFileA(paths[h].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
        // Deleted on close: once closed, the file is gone.
        return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
    }
};

// A volatile key of the test's own, deleted afterwards (a volatile key may hold
// volatile keys only: it is kept away from other tests' keys).
struct RegKeyKind {
    using Owner = win::RegKey;
    static constexpr const char* kParent = "Software\\TesmiroHandlesTest";
    ~RegKeyKind() {
        for (int i = 0; i < made; ++i) RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kParent) + "\\" + std::to_string(i)).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kParent);
    }
    static HKEY Failed() { return nullptr; } // an opening that fails leaves its key alone
    int made = 0;
    HKEY Make() {
        HKEY key = nullptr;
        const std::string name = std::string(kParent) + "\\" + std::to_string(made++);
        RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr, &key, nullptr);
        return key;
    }
    bool IsOpen(HKEY key) {
        return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr) == ERROR_SUCCESS;
    }
};

// A socket bound to a port alone: the port is free again once it is closed.
struct SocketKind {
    using Owner = win::Socket;
    static SOCKET Failed() { return socket(AF_INET, SOCK_DGRAM, IPPROTO_TCP); }
    std::map<SOCKET, u_short> ports;
    SOCKET Make() {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        bind(s, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
        ports[s] = address.sin_port;
        return s;
    }
    bool IsOpen(SOCKET s) {
        win::Socket probe(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = ports[s];
        return bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
               WSAGetLastError() == WSAEADDRINUSE;
    }
};

// GDI objects and windows: their handles carry a use count, so a closed one does
// not come back for the next object.
struct FontKind {
    using Owner = win::Font;
    static HFONT Failed() { return nullptr; }
    HFONT Make() { return CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"); }
    bool IsOpen(HFONT h) { return GetObjectType(h) == OBJ_FONT; }
};
struct BitmapKind {
    using Owner = win::Bitmap;
    static HBITMAP Failed() { return nullptr; }
    HBITMAP Make() { return CreateBitmap(4, 4, 1, 32, nullptr); }
    bool IsOpen(HBITMAP h) { return GetObjectType(h) == OBJ_BITMAP; }
};
struct RegionKind {
    using Owner = win::Region;
    static HRGN Failed() { return nullptr; }
    HRGN Make() { return CreateRectRgn(0, 0, 4, 4); }
    bool IsOpen(HRGN h) { return GetObjectType(h) == OBJ_REGION; }
};
struct MemoryDcKind {
    using Owner = win::MemoryDc;
    static HDC Failed() { return nullptr; }
    HDC Make() { return CreateCompatibleDC(nullptr); }
    bool IsOpen(HDC h) { return GetObjectType(h) == OBJ_MEMDC; }
};
struct WindowKind {
    using Owner = win::Window;
    static HWND Failed() { return CreateWindowExA(0, "TesmiroNoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr); }
    HWND Make() { return CreateWindowExA(0, "STATIC", "handles test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }
    bool IsOpen(HWND h) { return IsWindow(h) != FALSE; }
};

// A library this test alone loads: it leaves the process once freed. Loaded
// once at a time, so that one reference is all there is.
struct ModuleKind {
    using Owner = win::Module;
    static HMODULE Failed() { return LoadLibraryA("tesmiro-no-such-library.dll"); }
    HMODULE Make() { return LoadLibraryA(BesideThisProgram("tesmiro-tickhook.dll").c_str()); }
    bool IsOpen(HMODULE h) { return h && GetModuleHandleA(BesideThisProgram("tesmiro-tickhook.dll").c_str()) == h; }
};

template <typename Kind>
constexpr bool OneAtATime() {
    if constexpr (std::is_same_v<Kind, ModuleKind>) return true;
    else return false;
}

class SocketsStarted {
public:
    SocketsStarted() { started_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
    ~SocketsStarted() {
        if (started_) WSACleanup();
    }
    SocketsStarted(const SocketsStarted&) = delete;
    SocketsStarted& operator=(const SocketsStarted&) = delete;

private:
    WSADATA data_;
    bool started_ = false;
};

template <typename Kind>
class Owners : public ::testing::Test {
protected:
    using Owner = typename Kind::Owner;
    using Raw = decltype(std::declval<Owner>().get());

    // A fresh object, known to be open.
    Raw Make() {
        Raw h = kind_.Make();
        EXPECT_TRUE(h != Owner().get() && kind_.IsOpen(h)) << "the object could not be made";
        return h;
    }
    bool IsOpen(Raw h) { return kind_.IsOpen(h); }

    SocketsStarted sockets_;
    Kind kind_;
};

using Kinds = ::testing::Types<KernelKind, FileKind, RegKeyKind, SocketKind, FontKind, BitmapKind, RegionKind,
                               MemoryDcKind, WindowKind, ModuleKind>;
class KindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same_v<T, KernelKind>) return "Handle";
        if (std::is_same_v<T, FileKind>) return "FileHandle";
        if (std::is_same_v<T, RegKeyKind>) return "RegKey";
        if (std::is_same_v<T, SocketKind>) return "Socket";
        if (std::is_same_v<T, FontKind>) return "Font";
        if (std::is_same_v<T, BitmapKind>) return "Bitmap";
        if (std::is_same_v<T, RegionKind>) return "Region";
        if (std::is_same_v<T, MemoryDcKind>) return "MemoryDc";
        if (std::is_same_v<T, WindowKind>) return "Window";
        return "Module";
    }
};
TYPED_TEST_SUITE(Owners, Kinds, KindNames);

TYPED_TEST(Owners, CloseWhatTheyHoldWhenTheirScopeEnds) {
    const auto h = this->Make();
    {
        typename TestFixture::Owner owner(h);
        EXPECT_TRUE(owner);
        EXPECT_EQ(h, owner.get());
    }
    EXPECT_FALSE(this->IsOpen(h));
}

TYPED_TEST(Owners, CountAsEmptyWithWhatAFailingCallReturns) {
    typename TestFixture::Owner empty;
    EXPECT_FALSE(empty);
    typename TestFixture::Owner failed(TypeParam::Failed());
    EXPECT_FALSE(failed);
}

TYPED_TEST(Owners, CloseTheOldOneWhenGivenAnother) {
    using Owner = typename TestFixture::Owner;
    if (OneAtATime<TypeParam>()) GTEST_SKIP() << "one of its kind at a time";
    const auto first = this->Make();
    const auto second = this->Make();
    {
        Owner owner(first);
        owner.reset(second);
        EXPECT_FALSE(this->IsOpen(first)) << "reset";
        EXPECT_TRUE(this->IsOpen(second));
        EXPECT_EQ(second, owner.get());
    }
    EXPECT_FALSE(this->IsOpen(second));

    const auto third = this->Make();
    {
        Owner owner(this->Make());
        const auto replaced = owner.get();
        *owner.put() = third;
        EXPECT_FALSE(this->IsOpen(replaced)) << "put";
        EXPECT_TRUE(this->IsOpen(third));
    }
    EXPECT_FALSE(this->IsOpen(third));
}

TYPED_TEST(Owners, LeaveOpenWhatTheyRelease) {
    using Owner = typename TestFixture::Owner;
    const auto h = this->Make();
    {
        Owner owner(h);
        EXPECT_EQ(h, owner.release());
        EXPECT_FALSE(owner);
    }
    EXPECT_TRUE(this->IsOpen(h));
    Owner(h).reset();
    EXPECT_FALSE(this->IsOpen(h));
}

TYPED_TEST(Owners, HandOnWhatTheyHoldWhenMoved) {
    using Owner = typename TestFixture::Owner;
    const auto h = this->Make();
    {
        Owner to;
        {
            Owner from(h);
            Owner between(std::move(from));
            EXPECT_FALSE(from);
            to = std::move(between);
            EXPECT_FALSE(between);
        }
        EXPECT_TRUE(this->IsOpen(h)) << "closed by an owner it was moved out of";
        Owner& same = to;
        to = std::move(same);
        EXPECT_TRUE(this->IsOpen(h)) << "moved onto itself";
        EXPECT_EQ(h, to.get());
    }
    EXPECT_FALSE(this->IsOpen(h));

    if (OneAtATime<TypeParam>()) return;
    const auto kept = this->Make();
    const auto overwritten = this->Make();
    {
        Owner to(overwritten);
        to = Owner(kept);
        EXPECT_FALSE(this->IsOpen(overwritten)) << "the one moved over";
        EXPECT_TRUE(this->IsOpen(kept));
    }
    EXPECT_FALSE(this->IsOpen(kept));
}

TEST(Selection, PutsBackTheObjectItReplaced) {
    win::MemoryDc dc(CreateCompatibleDC(nullptr));
    win::Bitmap bitmap(CreateBitmap(4, 4, 1, 1, nullptr));
    ASSERT_TRUE(dc && bitmap);
    const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_BITMAP);
    ASSERT_NE(before, static_cast<HGDIOBJ>(bitmap.get()));
    {
        win::Selection selected(dc.get(), bitmap.get());
        EXPECT_EQ(static_cast<HGDIOBJ>(bitmap.get()), GetCurrentObject(dc.get(), OBJ_BITMAP));
    }
    EXPECT_EQ(before, GetCurrentObject(dc.get(), OBJ_BITMAP));
}

// A COM object that counts its references and answers for IUnknown alone.
class Counted final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid != __uuidof(IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1; // the test's own
};

TEST(ComPtr, ReleasesEachReferenceItHoldsOnce) {
    Counted object;
    {
        win::ComPtr<IUnknown> p;
        *p.put() = &object;
        object.AddRef();
        EXPECT_EQ(2u, object.references);
        win::ComPtr<IUnknown> moved(std::move(p));
        EXPECT_EQ(nullptr, p.get());
        win::ComPtr<IUnknown> other;
        EXPECT_EQ(S_OK, moved.query(other));
        EXPECT_EQ(&object, other.get());
        EXPECT_EQ(3u, object.references) << "the interface asked for";
        *other.put() = nullptr;
        EXPECT_EQ(2u, object.references) << "put lets go of the one held";
        win::ComPtr<IStream> stream;
        EXPECT_EQ(E_NOINTERFACE, moved.query(stream));
        EXPECT_EQ(nullptr, stream.get());
        EXPECT_EQ(2u, object.references);
    }
    EXPECT_EQ(1u, object.references) << "the scope's end";
    object.AddRef();
    win::ComPtr<IUnknown> reset;
    *reset.putVoid() = &object;
    reset.reset();
    reset.reset();
    EXPECT_EQ(1u, object.references) << "reset, twice";
}

} // namespace
