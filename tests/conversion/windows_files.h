// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What another Windows program does to a file while Kelmora works with it:
// hold it open with a share mode of its own, or mark it read-only.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelmora::testing {

inline std::wstring wide(std::string_view utf8)
{
    std::wstring text(utf8.size(), L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                             static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A file opened by "another program" for as long as the object lives.
class HeldFile {
public:
    HeldFile(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_ALWAYS)
        : handle_(::CreateFileW(wide(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot hold the file open, error " + std::to_string(::GetLastError()));
    }
    ~HeldFile() { ::CloseHandle(handle_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    HANDLE handle_;
};

// The Windows error of opening the file as another program would, 0 when it opens.
inline DWORD open_error(const std::string& path, DWORD access, DWORD share)
{
    const HANDLE handle = ::CreateFileW(wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ::CloseHandle(handle);
    return 0;
}

inline void set_read_only(const std::string& path, bool read_only)
{
    ::SetFileAttributesW(wide(path).c_str(), read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// Whether the read-only attribute stops this user writing a file. It does on
// Windows; wine run by root ignores it, as Linux lets root write any file.
inline bool read_only_is_enforced(const std::string& folder)
{
    const std::string probe = folder + "\\read-only probe";
    const HANDLE created = ::CreateFileW(wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_READONLY, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(created);
    const bool enforced = open_error(probe, GENERIC_WRITE, 0) == ERROR_ACCESS_DENIED;
    set_read_only(probe, false);
    ::DeleteFileW(wide(probe).c_str());
    return enforced;
}

}  // namespace kelmora::testing
