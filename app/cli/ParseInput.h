// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a parse from the command line needs besides its options: the page text (a file or standard input,
// which must be UTF-8) and the computer's local clock. Shared by `parse`, `import` and `alliance`.
//
//   auto in = readInputText("page.txt");   // in.ok, in.text(); or in.error == "Не удалось открыть файл \"page.txt\"."
//   auto layout = layoutFromName("redesign");   // intake::Layout::Redesign; nullopt for "new"
#include "Command.h"
#include "common/DateTime.h"
#include "intake/ReportLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::cli {

struct InputText
{
    bool ok = false;
    std::string error; // one line in Russian naming the file (or standard input) that could not be read, when !ok

    // The page: the bytes read, or the file mapped into memory where it lies.
    std::string_view text() const
    {
        return mapped ? std::string_view(mapped.get(), mappedSize) : std::string_view(bytes);
    }

    std::string bytes;
    std::shared_ptr<const char> mapped;
    std::size_t mappedSize = 0;
};

// The whole of `path`, or of standard input when `path` is empty or "-"; more than intake::kMaxPageBytes
// (256 MB) is an error ("Файл \"page.txt\" больше 256 МБ; страницы больше 256 МБ программа не читает.").
InputText readInputText(const std::string& path);

// readInputText into `input`; when the page cannot be read, its error on standard error and false, and the
// command then exits 2.
//   InputText input;  if (!readPage(options.file, input)) return 2;
bool readPage(const std::string& path, InputText& input);

// The opening of a command that reads one page: its options by `read`, then the page they name
// (`options.file`). 0 when both are read; otherwise the exit code to return, 2, with the usage of command
// `name` or the reason the page could not be read on standard error.
//   Options options;
//   InputText input;
//   if (const int refused = readOptionsAndPage(args, readOptions, kName, options, input))
//       return refused;
template <class Options>
int readOptionsAndPage(const std::vector<std::string>& args, bool (*read)(const std::vector<std::string>&, Options&),
                       const std::string& name, Options& options, InputText& input)
{
    if (!read(args, options))
        return usageError(name);
    return readPage(options.file, input) ? 0 : 2;
}

// "classic" or "redesign".
std::optional<intake::Layout> layoutFromName(std::string_view name);

// The computer's local time now.
DateTime localNow();

} // namespace talvir::cli
