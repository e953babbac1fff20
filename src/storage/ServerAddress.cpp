// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerAddress.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace talvir::storage {

namespace {

std::string trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool isKeyword(std::string_view word)
{
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::islower(c) || c == '_'; });
}

// Whether `word` stands in `address` as the name of an option: followed by blanks and '='.
bool standsAsKey(std::string_view address, std::string_view word)
{
    for (auto at = address.find(word); at != std::string_view::npos; at = address.find(word, at + 1)) {
        auto after = at + word.size();
        while (after < address.size() && address[after] == ' ')
            ++after;
        if (after < address.size() && address[after] == '=')
            return true;
    }
    return false;
}

// libpq's parse errors quote pieces of the address ("missing "=" after "…" in connection info string", or the
// whole URI): a piece stays only when it is a lone sign or the name of an option, since any other may be, or
// hold, the password.
std::string withoutAddressPieces(const std::string& message, std::string_view address)
{
    std::string out;
    std::size_t from = 0;
    while (true) {
        const auto open = message.find('"', from);
        const auto close = open == std::string::npos ? std::string::npos : message.find('"', open + 1);
        if (close == std::string::npos) {
            out.append(message, from);
            return out;
        }
        const std::string_view piece(message.data() + open + 1, close - open - 1);
        const bool keep = (piece.size() == 1 && !std::isalnum(static_cast<unsigned char>(piece[0]))) ||
                          (isKeyword(piece) && standsAsKey(address, piece));
        out.append(message, from, open + 1 - from);
        out += keep ? std::string(piece) : "…";
        out += '"';
        from = close + 1;
    }
}

bool isUri(std::string_view address)
{
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The URI without "user:password@"'s password and without a password=… parameter, as libpq reads them: the
// user part ends at the first '@' met before any '/'; the parameters follow the first '?' after it.
std::string uriWithoutPassword(std::string_view uri)
{
    const auto schemeEnd = uri.find("://") + 3;
    std::string out(uri.substr(0, schemeEnd));
    std::string_view rest = uri.substr(schemeEnd);
    const auto stop = rest.find_first_of("@/");
    if (stop != std::string_view::npos && rest[stop] == '@') {
        const std::string_view user = rest.substr(0, stop);
        out += user.substr(0, user.find(':'));
        out += '@';
        rest.remove_prefix(stop + 1);
    }
    const auto question = rest.find('?');
    out += rest.substr(0, question);
    if (question == std::string_view::npos)
        return out;
    std::string_view query = rest.substr(question + 1);
    std::string kept;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty() && percentDecoded(pair.substr(0, pair.find('='))) != "password")
            kept += (kept.empty() ? "" : "&") + std::string(pair);
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    if (!kept.empty())
        out += "?" + kept;
    return out;
}

std::string quotedValue(const std::string& value)
{
    std::string out = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

} // namespace

ParsedAddress parseAddress(std::string_view address)
{
    ParsedAddress parsed;
    char* error = nullptr;
    const std::string text(address);
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(text.c_str(), &error),
                                                                         PQconninfoFree);
    if (!options) {
        parsed.error = error ? withoutAddressPieces(trimmed(error), address) : "не хватило памяти";
        PQfreemem(error);
        return parsed;
    }
    ConnectionOptions set;
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o)
        if (o->val)
            set.push_back({o->keyword, o->val});
    parsed.options = std::move(set);
    return parsed;
}

ConnectionOptions withConnectionDefaults(ConnectionOptions options)
{
    static const ConnectionOptions kDefaults{
        {"connect_timeout", "10"},
        {"keepalives", "1"},
        {"keepalives_idle", "30"},
        {"keepalives_interval", "10"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "10000"},
        {"fallback_application_name", "talvir"},
    };
    for (const auto& d : kDefaults) {
        const bool set = std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.key == d.key; });
        if (!set)
            options.push_back(d);
    }
    return options;
}

std::string optionValue(const ConnectionOptions& options, std::string_view key)
{
    for (const auto& o : options)
        if (o.key == key)
            return o.value;
    return "";
}

std::string addressWithoutPassword(std::string_view address)
{
    const ParsedAddress parsed = parseAddress(address);
    if (!parsed.options)
        return "";
    if (isUri(address))
        return uriWithoutPassword(address);
    std::string out;
    for (const auto& o : *parsed.options)
        if (o.key != "password")
            out += (out.empty() ? "" : " ") + o.key + "=" + quotedValue(o.value);
    return out;
}

std::string displayName(std::string_view host, std::string_view database, std::string_view login)
{
    return std::string(host) + "/" + std::string(database) + " (" + std::string(login) + ")";
}

std::string maskSecrets(std::string text, const std::vector<std::string>& secrets)
{
    for (const auto& secret : secrets) {
        if (secret.empty())
            continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "…");
    }
    return text;
}

} // namespace talvir::storage
