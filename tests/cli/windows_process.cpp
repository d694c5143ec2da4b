// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_process.h"

#include "windows_files.h"

#include <windows.h>

#include <cwchar>
#include <map>
#include <thread>

namespace kelmora::testing {
namespace {

// The quoting rules of CommandLineToArgvW and the C runtime: backslashes are
// literal unless they come before a quote.
void append_quoted(std::wstring& line, const std::wstring& argument)
{
    // The quotes are added even where no character needs them, so an empty argument still arrives
    // as one, written "".
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n+1: the pairs stand for the n themselves and the
        // last one escapes the quote, so a\"b is written a\\\"b. Before another character they are
        // copied as they are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Lays the changes over a copy of this process's variables and writes them as CreateProcessW
// expects: NAME=value strings, each ended by a NUL, and one more NUL after the last.
std::wstring environment_block(const std::vector<std::pair<std::string, std::string>>& changes)
{
    struct CaseInsensitive {
        bool operator()(const std::wstring& a, const std::wstring& b) const
        {
            // Windows ignores case in variable names. With this order a change to Path replaces
            // the value of an existing PATH, which keeps its spelling, instead of adding a second
            // entry.
            return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
        }
    };
    std::map<std::wstring, std::wstring, CaseInsensitive> variables;
    wchar_t* const strings = ::GetEnvironmentStringsW();
    // The strings lie one after another, so the step is the length plus the NUL; an empty string
    // marks the end.
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring text = entry;
        const auto equals = text.find(L'=', 1);  // names such as "=C:" start with '='
        if (equals != std::wstring::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    ::FreeEnvironmentStringsW(strings);
    for (const auto& [name, value] : changes)
        variables[wide(name)] = wide(value);
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L'=' + value + L'\0';
    block += L'\0';
    return block;
}

// Reads a pipe to its end on a thread of its own, so that no pipe fills up.
class PipeReader {
public:
    // Takes ownership of the pipe handle and starts reading at once. The loop ends when ReadFile
    // fails, which happens once the last write end is closed and the pipe is empty.
    explicit PipeReader(HANDLE pipe) : thread_([this, pipe] {
        char chunk[4096];
        DWORD count = 0;
        while (::ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) && count > 0)
            text_.append(chunk, count);
        ::CloseHandle(pipe);
    }) {}
    // Waits for the end of the pipe before touching text_, which belongs to the thread until then.
    // Call it exactly once: a second join() throws, and destroying an unjoined thread ends the
    // program.
    std::string finish()
    {
        thread_.join();
        return std::move(text_);
    }

private:
    // Must stay declared before thread_: members are initialized in this order, and the thread
    // appends to the text as soon as it starts.
    std::string text_;
    std::thread thread_;
};

}  // namespace

std::wstring command_line_of(const std::vector<std::wstring>& arguments)
{
    std::wstring line;
    for (const auto& argument : arguments) {
        // An empty line means the first argument, since even an empty argument adds its two
        // quotes.
        if (!line.empty())
            line += L' ';
        append_quoted(line, argument);
    }
    return line;
}

// Feeds the input and drains both outputs on separate threads while this one waits, so a child
// that writes much before it reads cannot block against a full pipe. If the process does not
// start, the status stays -1 and both texts are empty.
ProcessOutcome run_process(const std::string& program, const std::vector<std::string>& arguments, std::string_view input,
                           const std::vector<std::pair<std::string, std::string>>& environment)
{
    // Makes both ends of each pipe inheritable; this process's ends are then excluded. A child
    // that held in_write itself would never see the end of its input.
    SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
    ::CreatePipe(&in_read, &in_write, &inherited, 0);
    ::CreatePipe(&out_read, &out_write, &inherited, 0);
    ::CreatePipe(&err_read, &err_write, &inherited, 0);
    // The child gets only its own ends.
    ::SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);

    std::vector<std::wstring> words{wide(program)};
    for (const auto& argument : arguments)
        words.push_back(wide(argument));
    // Not const, because CreateProcessW may write into the command line buffer.
    std::wstring line = command_line_of(words);
    std::wstring block = environment_block(environment);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process {};
    const BOOL started = ::CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr,
                                          &startup, &process);
    ::CloseHandle(in_read);
    ::CloseHandle(out_write);
    ::CloseHandle(err_write);
    // This process has closed its copies of the child's ends by now, whether the start succeeded
    // or not. With a write end still open here, the readers would never reach the end of their
    // pipes.
    PipeReader out(out_read);
    PipeReader err(err_read);
    ProcessOutcome outcome;
    if (started) {
        // WriteFile may take only a part, so the rest is offered again. A child that exits without
        // reading everything makes the write fail, since no read end is left, and the loop stops.
        // Closing in_write then gives the child its end of input.
        std::thread feeder([&] {
            DWORD written = 0;
            std::string_view rest = input;
            while (!rest.empty() && ::WriteFile(in_write, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr))
                rest.remove_prefix(written);
            ::CloseHandle(in_write);
        });
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819.
        outcome.status = static_cast<int>(status);
        feeder.join();
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        ::CloseHandle(in_write);
    }
    outcome.out = out.finish();
    outcome.err = err.finish();
    return outcome;
}

// Starts the child as run_process does, but keeps the write end of its input open in input_ and
// returns without waiting. If the start fails, process_ stays null and started() is false.
StartedProcess::StartedProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::vector<std::pair<std::string, std::string>>& environment)
{
    SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_read, in_write;
    ::CreatePipe(&in_read, &in_write, &inherited, 0);
    ::SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    // One inheritable handle serves both output and errors. With no pipe to fill up, the child
    // needs no reader here.
    const HANDLE null = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                      OPEN_EXISTING, 0, nullptr);
    std::vector<std::wstring> words{wide(program)};
    for (const auto& argument : arguments)
        words.push_back(wide(argument));
    std::wstring line = command_line_of(words);
    std::wstring block = environment_block(environment);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = null;
    startup.hStdError = null;
    PROCESS_INFORMATION process {};
    if (::CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
    }
    ::CloseHandle(in_read);
    ::CloseHandle(null);
    input_ = in_write;
}

// The process is ended before its input is closed, so it does not see an end of input and finish
// by itself first.
StartedProcess::~StartedProcess()
{
    kill();
    ::CloseHandle(input_);
}

// Blocks while the pipe is full and the child does not read. It leaves the pipe open for further
// calls, and a failed write drops the rest without a report.
void StartedProcess::feed(std::string_view input)
{
    DWORD written = 0;
    while (!input.empty() && ::WriteFile(input_, input.data(), static_cast<DWORD>(input.size()), &written, nullptr))
        input.remove_prefix(written);
}

// TerminateProcess only starts the end, hence the wait. The child exits with status 9. Clearing
// process_ makes a second call, such as the destructor's, do nothing.
void StartedProcess::kill()
{
    if (process_ == nullptr)
        return;
    ::TerminateProcess(process_, 9);
    ::WaitForSingleObject(process_, INFINITE);
    ::CloseHandle(process_);
    process_ = nullptr;
}

}  // namespace kelmora::testing
