// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/SqlFunctions.h"

#include "common/Distance.h"
#include "storage/Connection.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace talvir::storage {

namespace {

void distanceFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    std::int64_t v[6];
    for (int i = 0; i < argc && i < 6; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_INTEGER) {
            sqlite3_result_null(context);
            return;
        }
        v[i] = sqlite3_value_int64(argv[i]);
    }
    sqlite3_result_int64(context, reportDistance(v[0], v[1], v[2], v[3], v[4], v[5]));
}

struct CollatorCloser
{
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator for the whole process: opening one costs far more than a comparison, and ucol_strcoll* on a
// shared collator is safe from several threads as long as nobody changes its attributes afterwards.
UCollator* russianCollator()
{
    static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ru", &status);
        if (U_FAILURE(status))
            return std::unique_ptr<UCollator, CollatorCloser>();
        ucol_setStrength(c, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorCloser>(c);
    }();
    return collator.get();
}

int bytewise(std::string_view a, std::string_view b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareRussian(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lengthA)),
                          std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lengthB)));
}

} // namespace

int compareRussian(std::string_view a, std::string_view b)
{
    UCollator* collator = russianCollator();
    if (collator == nullptr) // no ICU data: byte order still gives a consistent order
        return bytewise(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status))
        return bytewise(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

void registerSqlFunctions(sqlite3* db)
{
    int rc = sqlite3_create_function_v2(db, "talvir_distance", 6, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, distanceFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "russian", SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc != SQLITE_OK)
        throw Error(rc, std::string("cannot register SQL functions: ") + sqlite3_errmsg(db));
}

} // namespace talvir::storage
