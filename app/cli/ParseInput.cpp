// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParseInput.h"

#include "common/Parallel.h"
#include "intake/FieldReader.h"
#include "intake/ReportParser.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

namespace talvir::cli {

namespace {

enum class Read { Ok, Failed, TooLarge };

// Every byte of `stream`, at most intake::kMaxPageBytes of them; Failed when reading fails part-way (a directory, an
// I/O error), so a page that could not be read is never taken for an empty one, and TooLarge when there is
// more, so endless input (/dev/zero) ends here instead of taking all memory.
Read readAll(std::FILE* stream, std::string& bytes)
{
    // Straight into the string, in pieces that grow with it, so a large page is copied once.
    std::size_t chunk = 1 << 16;
    while (bytes.size() <= intake::kMaxPageBytes) {
        // Up to one byte beyond the limit, which tells a page of exactly 256 MB from a longer one.
        const std::size_t want = std::min(chunk, intake::kMaxPageBytes + 1 - bytes.size());
        const std::size_t had = bytes.size();
        bytes.resize(had + want);
        const std::size_t got = std::fread(bytes.data() + had, 1, want, stream);
        bytes.resize(had + got);
        if (got < want)
            return std::ferror(stream) ? Read::Failed : Read::Ok;
        chunk = std::min<std::size_t>(chunk * 2, 1 << 24);
    }
    return Read::TooLarge;
}

const char* const kTooLarge = " больше 256 МБ; страницы больше 256 МБ программа не читает.";

// A regular file is mapped into memory, which spares copying it (and, on a long page, most of the time spent
// reading it). False, with `input` untouched, where mapping does not serve: an empty file, a pipe, a device.
bool mapFile(int fd, InputText& input, bool& tooLarge)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > intake::kMaxPageBytes) {
        tooLarge = true;
        return true;
    }
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (at == MAP_FAILED)
        return false;
    input.mapped = std::shared_ptr<const char>(static_cast<const char*>(at),
                                               [size](const char* p) { ::munmap(const_cast<char*>(p), size); });
    input.mappedSize = size;
    return true;
}

// Whether every byte is UTF-8; a long page is checked in parts side by side. Each part but the first starts
// at the first byte behind its nominal start that does not continue a character (a character is at most
// four bytes long, so more than three continuation bytes in a row are wrong wherever the cut falls).
bool isUtf8Page(std::string_view text)
{
    const std::size_t parts = partsFor(text.size(), std::size_t{1} << 20);
    if (parts == 1)
        return intake::isValidUtf8(text);
    auto cut = [&](std::size_t part) {
        std::size_t at = pieceOf(text.size(), parts, part).begin;
        for (int step = 0;
             part > 0 && step < 3 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++step)
            ++at;
        return at;
    };
    std::vector<char> valid(parts, 0);
    runInParts(parts, [&](std::size_t part) {
        const std::size_t begin = cut(part);
        const std::size_t end = part + 1 == parts ? text.size() : std::max(begin, cut(part + 1));
        valid[part] = intake::isValidUtf8(text.substr(begin, end - begin)) ? 1 : 0;
    });
    return std::all_of(valid.begin(), valid.end(), [](char v) { return v != 0; });
}

} // namespace

InputText readInputText(const std::string& path)
{
    InputText input;
    const bool fromStdin = path.empty() || path == "-";
    const std::string source = fromStdin ? std::string("Стандартный ввод") : "Файл \"" + path + "\"";
    Read read = Read::Ok;
    if (fromStdin) {
        read = readAll(stdin, input.bytes);
    } else {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            input.error = "Не удалось открыть файл \"" + path + "\".";
            return input;
        }
        bool tooLarge = false;
        if (mapFile(::fileno(file), input, tooLarge))
            read = tooLarge ? Read::TooLarge : Read::Ok;
        else
            read = readAll(file, input.bytes);
        std::fclose(file);
    }
    if (read != Read::Ok) {
        input = InputText{};
        input.error = read == Read::TooLarge ? source + kTooLarge
                      : fromStdin ? std::string("Не удалось прочитать стандартный ввод.")
                                  : "Не удалось прочитать файл \"" + path + "\".";
        return input;
    }
    if (!isUtf8Page(input.text())) {
        const std::string error = fromStdin ? std::string("Стандартный ввод не в кодировке UTF-8.")
                                            : "Файл \"" + path + "\" не в кодировке UTF-8.";
        input = InputText{};
        input.error = error;
        return input;
    }
    input.ok = true;
    return input;
}

std::optional<intake::Layout> layoutFromName(std::string_view name)
{
    if (name == "classic")
        return intake::Layout::Classic;
    if (name == "redesign")
        return intake::Layout::Redesign;
    return std::nullopt;
}

DateTime localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool readPage(const std::string& path, InputText& input)
{
    input = readInputText(path);
    if (!input.ok)
        std::cerr << input.error << "\n";
    return input.ok;
}

} // namespace talvir::cli
