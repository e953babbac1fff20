// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

namespace talvir::intake {

namespace {

pcre2_code* code(void* p)
{
    return static_cast<pcre2_code*>(p);
}

// Length of the UTF-8 sequence that starts with byte `lead` (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

struct MatchData
{
    pcre2_match_data* data;
    explicit MatchData(const pcre2_code* c) : data(pcre2_match_data_create_from_pattern(c, nullptr)) {}
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

// PCRE2 compile: nullptr with the error code and offset when the source is no valid pattern.
pcre2_code* compileSource(std::string_view source, PatternOptions options, int& error, PCRE2_SIZE& offset)
{
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // The default newline convention is a build option of the library; reports need LF alone.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    // "\C" could end a match inside a UTF-8 sequence, where the next search of the same subject must not
    // start (later searches skip the UTF-8 check); no report pattern uses it, and a typed one may not.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
    if (options.caseless)
        flags |= PCRE2_CASELESS;
    pcre2_code* compiled =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags, &error, &offset, context);
    pcre2_compile_context_free(context);
    if (compiled) {
        // Without JIT support the interpreter gives the same results, only slower.
        pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    }
    return compiled;
}

std::string errorText(int error)
{
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    return reinterpret_cast<const char*>(message);
}

// The limits of one forEachMatchLimited call, released on every path.
struct LimitedContext
{
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    // Machine code backtracks on a stack of its own. Its default 32 KiB is used up by a repeated group
    // such as "(?:x|y)*" over some 5,000 characters; 1 MiB takes it past 20,000.
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);

    LimitedContext()
    {
        if (!context || !stack) {
            release();
            throw std::bad_alloc();
        }
        pcre2_set_match_limit(context, Pattern::kMatchLimit);
        pcre2_set_depth_limit(context, Pattern::kMatchLimit);
        pcre2_set_heap_limit(context, Pattern::kHeapLimitKiB);
        pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~LimitedContext() { release(); }
    void release()
    {
        pcre2_jit_stack_free(stack); // both accept nullptr
        pcre2_match_context_free(context);
    }
    LimitedContext(const LimitedContext&) = delete;
    LimitedContext& operator=(const LimitedContext&) = delete;
};

} // namespace

Pattern::Pattern(std::string_view source, PatternOptions options) : m_source(source)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = compileSource(source, options, error, offset);
    if (!compiled)
        throw std::logic_error("pattern \"" + m_source + "\" at " + std::to_string(offset) + ": " + errorText(error));
    m_code = compiled;
}

std::optional<Pattern> Pattern::tryCompile(std::string_view source, PatternOptions options, std::string* error)
{
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = compileSource(source, options, code, offset);
    if (!compiled) {
        if (error)
            *error = "at " + std::to_string(offset) + ": " + errorText(code);
        return std::nullopt;
    }
    return Pattern(std::string(source), compiled);
}

Pattern::~Pattern()
{
    pcre2_code_free(code(m_code));
}

Pattern::Pattern(Pattern&& other) noexcept : m_source(std::move(other.m_source)), m_code(other.m_code)
{
    other.m_code = nullptr;
}

Pattern& Pattern::operator=(Pattern&& other) noexcept
{
    if (this != &other) {
        pcre2_code_free(code(m_code));
        m_source = std::move(other.m_source);
        m_code = other.m_code;
        other.m_code = nullptr;
    }
    return *this;
}

const Pattern& Pattern::cached(std::string_view source)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Pattern>, std::less<>> patterns;
    const std::lock_guard lock(mutex);
    auto it = patterns.find(source);
    if (it == patterns.end())
        it = patterns.emplace(std::string(source), std::make_unique<Pattern>(source)).first;
    return *it->second;
}

int Pattern::captureCount() const
{
    std::uint32_t count = 0;
    if (m_code)
        pcre2_pattern_info(code(m_code), PCRE2_INFO_CAPTURECOUNT, &count);
    return static_cast<int>(count);
}

int Pattern::scan(std::string_view subject, void* matchContext, const OvectorFn& onMatch) const
{
    const pcre2_code* compiled = code(m_code);
    if (!compiled)
        return PCRE2_ERROR_NOMATCH;
    MatchData match(compiled);
    if (!match.data)
        throw std::bad_alloc();
    auto* context = static_cast<pcre2_match_context*>(matchContext);
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // The first call checks the whole subject for valid UTF-8; later calls start on character boundaries
    // of the same subject, so checking again would only make a long subject quadratic.
    std::uint32_t options = 0;
    std::size_t start = 0;
    while (start <= subject.size()) {
        const int rc = pcre2_match(compiled, text, subject.size(), start, options, match.data, context);
        if (rc < 0)
            return rc; // no further match, a subject that is not UTF-8, or a limit
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        onMatch(ovector, rc);
        if (end > begin)
            start = end;
        else if (end < subject.size())
            start = end + sequenceLength(static_cast<unsigned char>(subject[end]));
        else
            break;
    }
    return PCRE2_ERROR_NOMATCH;
}

void Pattern::forEachMatch(std::string_view subject, const MatchFn& onMatch) const
{
    scan(subject, nullptr, [&](const std::size_t* ovector, int count) {
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        std::string_view group1;
        if (count > 1 && ovector[2] != PCRE2_UNSET)
            group1 = subject.substr(ovector[2], ovector[3] - ovector[2]);
        // "\K" inside a look-ahead can end a match before its start; such a match counts as empty.
        onMatch(subject.substr(begin, end > begin ? end - begin : 0), group1);
    });
}

bool Pattern::forEachMatchLimited(std::string_view subject, const GroupsFn& onMatch) const
{
    LimitedContext limits;
    std::vector<std::string_view> groups(static_cast<std::size_t>(captureCount()) + 1);
    const int rc = scan(subject, limits.context, [&](const std::size_t* ovector, int count) {
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const std::size_t begin = ovector[2 * k];
            const std::size_t end = ovector[2 * k + 1];
            const bool set = static_cast<int>(k) < count && begin != PCRE2_UNSET && end > begin;
            groups[k] = set ? subject.substr(begin, end - begin) : std::string_view();
        }
        onMatch(groups);
    });
    return rc == PCRE2_ERROR_NOMATCH;
}

} // namespace talvir::intake
