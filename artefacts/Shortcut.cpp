#include "Shortcut.h"

#include "AnsiText.h"
#include "Application.h"
#include "Errors.h"
#include "Handles.h"
#include "HexText.h"
#include "ModuleFileName.h"
#include "Registry.h"

#include <objidl.h>
#include <shlobj.h>

namespace artefacts {

std::string ShortcutNotSavedLine(const std::string& linkName, const std::string& folder, long status) {
    std::string reason = win::SystemMessageText(static_cast<unsigned long>(status));
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    std::string line = linkName + " not saved in " + folder + ": " + reason + " (0x";
    texts::AppendEightHexDigits(line, static_cast<std::uint32_t>(status), true);
    return line + ")";
}

std::vector<std::string> SaveShortcut(const Shortcut& s) {
    win::Application().UseCom();
    win::ComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                  object.putVoid());
    if (FAILED(hr)) TESMIRO_RAISE(win::OleError, hr);
    win::ComPtr<IShellLinkA> link;
    win::ComPtr<IPersistFile> file;
    if (FAILED(object.query(link)) || FAILED(object.query(file)))
        TESMIRO_RAISE(win::EIntfCastError, std::string("Interface not supported"));

    link->SetPath(s.target.c_str());
    link->SetArguments(s.arguments.c_str());
    link->SetWorkingDirectory(s.workingFolder.c_str());
    link->SetShowCmd(s.showCommand);
    link->SetIconLocation(s.iconPath.c_str(), s.iconIndex);

    std::vector<std::string> notSaved;
    hr = file->Save(win::Utf16FromAnsi(s.linkName).data(), FALSE);
    if (FAILED(hr)) notSaved.push_back(ShortcutNotSavedLine(s.linkName, win::CurrentFolder(), hr));

    win::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    const std::string desktop = explorer.ReadString("Shell Folders", "Desktop", "");
    // Without a desktop folder the path would name the current drive's root.
    if (desktop.empty()) return notSaved;
    hr = file->Save(win::Utf16FromAnsi(desktop + "\\" + s.linkName).data(), FALSE);
    if (FAILED(hr)) notSaved.push_back(ShortcutNotSavedLine(s.linkName, desktop + "\\", hr));
    return notSaved;
}

} // namespace artefacts
