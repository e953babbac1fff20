#include "intake/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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

} // namespace

Pattern::Pattern(std::string_view source) : m_source(source)
{
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // The default newline convention is a build option of the library; reports need LF alone.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                         PCRE2_UTF | PCRE2_UCP, &error, &offset, context);
    pcre2_compile_context_free(context);
    if (!compiled) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::logic_error("pattern \"" + m_source + "\" at " + std::to_string(offset) + ": " +
                               reinterpret_cast<const char*>(message));
    }
    // Without JIT support the interpreter gives the same results, only slower.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    m_code = compiled;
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

void Pattern::forEachMatch(std::string_view subject, const MatchFn& onMatch) const
{
    const pcre2_code* compiled = code(m_code);
    if (!compiled)
        return;
    MatchData match(compiled);
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // The first call checks the whole subject for valid UTF-8; later calls start on character boundaries
    // of the same subject, so checking again would only make a long subject quadratic.
    std::uint32_t options = 0;
    std::size_t start = 0;
    while (start <= subject.size()) {
        const int rc = pcre2_match(compiled, text, subject.size(), start, options, match.data, nullptr);
        if (rc < 0)
            return; // no further match, or a subject that is not UTF-8
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        std::string_view group1;
        if (rc > 1 && ovector[2] != PCRE2_UNSET)
            group1 = subject.substr(ovector[2], ovector[3] - ovector[2]);
        // "\K" inside a look-ahead can end a match before its start; such a match counts as empty.
        onMatch(subject.substr(begin, end > begin ? end - begin : 0), group1);
        if (end > begin)
            start = end;
        else if (end < subject.size())
            start = end + sequenceLength(static_cast<unsigned char>(subject[end]));
        else
            return;
    }
}

} // namespace talvir::intake
