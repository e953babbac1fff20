#include "ParseInput.h"

#include "intake/FieldReader.h"
#include "intake/ReportParser.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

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

} // namespace

InputText readInputText(const std::string& path)
{
    InputText input;
    const bool fromStdin = path.empty() || path == "-";
    const std::string source = fromStdin ? std::string("Стандартный ввод") : "Файл \"" + path + "\"";
    Read read = Read::Ok;
    if (fromStdin) {
        read = readAll(stdin, input.text);
    } else {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            input.error = "Не удалось открыть файл \"" + path + "\".";
            return input;
        }
        read = readAll(file, input.text);
        std::fclose(file);
    }
    if (read != Read::Ok) {
        input.text.clear();
        input.text.shrink_to_fit();
        input.error = read == Read::TooLarge ? source + kTooLarge
                      : fromStdin ? std::string("Не удалось прочитать стандартный ввод.")
                                  : "Не удалось прочитать файл \"" + path + "\".";
        return input;
    }
    if (!intake::isValidUtf8(input.text)) {
        input.error = fromStdin ? std::string("Стандартный ввод не в кодировке UTF-8.")
                                : "Файл \"" + path + "\" не в кодировке UTF-8.";
        input.text.clear();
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

} // namespace talvir::cli
