// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionValues.h"

#include "common/Numbers.h"
#include "storage/ColumnValues.h"
#include "universe/Settings.h"

#include <algorithm>
#include <charconv>

namespace talvir::cli {

std::optional<std::array<std::int16_t, 3>> planetCoordinates(const std::string& text)
{
    const auto first = text.find(':');
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return std::nullopt;
    const std::string parts[] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                 text.substr(second + 1)};
    std::array<std::int16_t, 3> coordinates{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = universe::parseWholeInt16(parts[i]);
        if (!value)
            return std::nullopt;
        coordinates[i] = *value;
    }
    return coordinates;
}

std::optional<OptionValues> OptionValues::read(const std::vector<std::string>& args,
                                               const std::vector<std::string>& flags)
{
    OptionValues options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        if (name.rfind("--", 0) != 0)
            return std::nullopt;
        if (std::find(flags.begin(), flags.end(), name.substr(2)) != flags.end()) {
            if (!options.m_flags.insert(name.substr(2)).second)
                return std::nullopt;
            continue;
        }
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else {
            if (i + 1 >= args.size())
                return std::nullopt;
            value = args[++i];
        }
        if (!options.m_values.emplace(name.substr(2), value).second)
            return std::nullopt;
    }
    return options;
}

std::optional<std::string> OptionValues::take(const std::string& name)
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    std::string value = std::move(it->second);
    m_values.erase(it);
    return value;
}

bool OptionValues::takeFlag(const std::string& name)
{
    return m_flags.erase(name) > 0;
}

bool isUniverseNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && parseInt16(text);
}

std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t low, std::int64_t high)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    const auto value = storage::wholeNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

std::string wrongValue(std::string_view option, std::string_view value, std::string_view wanted)
{
    return "Неверное значение --" + std::string(option) + ": «" + std::string(value) + "»; " + std::string(wanted) +
           ".";
}

} // namespace talvir::cli
