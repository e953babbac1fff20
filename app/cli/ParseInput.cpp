#include "ParseInput.h"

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
    char buffer[65536];
    while (bytes.size() <= intake::kMaxPageBytes) {
        // Up to one byte beyond the limit, which tells a page of exactly 256 MB from a longer one.
        const std::size_t want = std::min(sizeof buffer, intake::kMaxPageBytes + 1 - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, stream);
        if (got == 0)
            return std::ferror(stream) ? Read::Failed : Read::Ok;
        bytes.append(buffer, got);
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
    if (!isValidUtf8(input.text)) {
        input.error = fromStdin ? std::string("Стандартный ввод не в кодировке UTF-8.")
                                : "Файл \"" + path + "\" не в кодировке UTF-8.";
        input.text.clear();
        return input;
    }
    input.ok = true;
    return input;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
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
