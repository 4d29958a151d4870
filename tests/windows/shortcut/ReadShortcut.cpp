// Reads a shortcut (.lnk) as the shell does when it shows or starts it, and prints
// what it holds, one "name=value" a line in UTF-8:
//
//     read_shortcut <shortcut.lnk>
//         target=C:\Program Files\mmtimer\mmtimer.exe
//         arguments=
//         folder=C:\Program Files\mmtimer
//         icon=C:\Program Files\mmtimer\mmtimer.exe,0
//         description=...
//
// Exit code 1, with the reason, when the file is no shortcut the shell can read.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

int fail(const char* what, HRESULT result) {
    std::printf("FAIL: %s (0x%08lx)\n", what, static_cast<unsigned long>(result));
    return 1;
}

int readShortcut(const wchar_t* path) {
    IShellLinkW* link = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
    if (FAILED(result)) return fail("no shell link object", result);
    IPersistFile* file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result)) {
        result = file->Load(path, STGM_READ);
        file->Release();
    }
    if (FAILED(result)) {
        link->Release();
        return fail("cannot read the shortcut", result);
    }

    wchar_t target[MAX_PATH] = {}, arguments[1024] = {}, folder[MAX_PATH] = {}, icon[MAX_PATH] = {},
            description[1024] = {};
    int iconIndex = 0;
    // Raw: as stored, not resolved against what exists now.
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(arguments, 1024);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetIconLocation(icon, MAX_PATH, &iconIndex);
    link->GetDescription(description, 1024);
    link->Release();

    std::printf("target=%s\narguments=%s\nfolder=%s\nicon=%s,%d\ndescription=%s\n", utf8(target).c_str(),
                utf8(arguments).c_str(), utf8(folder).c_str(), utf8(icon).c_str(), iconIndex,
                utf8(description).c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_shortcut <shortcut.lnk>\n");
        return 2;
    }
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(started)) return fail("COM does not start", started);
    const int status = readShortcut(argv[1]);
    CoUninitialize();
    return status;
}
