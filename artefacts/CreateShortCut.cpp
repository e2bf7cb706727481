// The shell shortcut, saved under its bare name and again in the desktop folder.
#include "Unit1.h"

#include "AnsiText.h"
#include "Errors.h"
#include "Handles.h"
#include "ModuleFileName.h"
#include "Registry.h"

#include <objidl.h>
#include <shlobj.h>



std::string ShortcutNotSavedLine(const std::string& linkName, const std::string& folder, long status) {
    std::string reason = vcl::SystemMessageText(static_cast<unsigned long>(status));
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    char code[16];
    wsprintfA(code, " (0x%08lX)", static_cast<unsigned long>(status));
    return linkName + " not saved in " + folder + ": " + reason + code;
}

void TForm1::CreateShortCut(const std::string& LinkName, const std::string& Target, const std::string& Arguments,
                            const std::string& WorkingDirectory, int ShowCommand, const std::string& IconPath,
                            unsigned char IconIndex) {
    win::ComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                  object.putVoid());
    if (FAILED(hr)) throw vcl::OleError(hr);
    win::ComPtr<IShellLinkA> link;
    win::ComPtr<IPersistFile> file;
    if (FAILED(object.query(link)) || FAILED(object.query(file)))
        throw vcl::EIntfCastError("Interface not supported");

    // The shell reports on each property; none of them is examined. A save that
    // fails is logged and the start goes on: the shortcuts are a convenience.
    link->SetPath(Target.c_str());
    link->SetArguments(Arguments.c_str());
    link->SetWorkingDirectory(WorkingDirectory.c_str());
    link->SetShowCmd(ShowCommand);
    link->SetIconLocation(IconPath.c_str(), IconIndex);
    hr = file->Save(vcl::Utf16FromAnsi(LinkName).data(), FALSE);
    if (FAILED(hr)) Memo1->Add(ShortcutNotSavedLine(LinkName, vcl::CurrentFolder(), hr));

    vcl::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    const std::string desktop = explorer.ReadString("Shell Folders", "Desktop", "");
    // Without a desktop folder the path would name the current drive's root.
    if (desktop.empty()) return;
    hr = file->Save(vcl::Utf16FromAnsi(desktop + "\\" + LinkName).data(), FALSE);
    if (FAILED(hr)) Memo1->Add(ShortcutNotSavedLine(LinkName, desktop + "\\", hr));
}
