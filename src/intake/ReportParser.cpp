// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/ReportParser.h"

#include "common/Numbers.h"
#include "common/Parallel.h"
#include "intake/FieldCaptions.h"
#include "intake/FieldReader.h"
#include "intake/PatternHelpers.h"
#include "intake/ReportDate.h"
#include "intake/TextSearch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvir::intake {

namespace {

constexpr std::string_view kStartMarker = "Сырьё на ";
constexpr std::string_view kEndMarker = "Шанс на защиту от шпионажа:";
constexpr std::size_t kMaxReports = 32767; // the batch count is a signed 16-bit number

constexpr int kFirstRead = 10; // fields 10..73 are read with ExtractAll
constexpr int kLastRead = 73;
constexpr int kFirstFlag = 74; // fields 74..77 are section tests
constexpr int kLastFlag = 77;

// Spaces only: a tab next to a name is part of it.
std::string_view trimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Neither marker can overlap itself (no end of it is also its start), so the occurrences a search finds
// from any point on are the ones a search from the start of the page finds there too.
constexpr std::size_t kLeastBytesPerPart = std::size_t{1} << 20;
constexpr std::size_t kLeastReportsPerPart = 256;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Where the reports of the page start, in order. A planet may be named with the start marker's words
// ("Сырьё на складе"), and its name stands in the subject line above the report and in the header itself:
// so only a start marker at the start of a line (the text's start, or behind a line end) starts a report.
// A page with no such marker, and a text written on one line, start a report at every start marker.
// At most kMaxReports + 1 of either kind are kept per part, so a page with too many is known as such
// without listing them all.
std::vector<std::size_t> startMarkers(std::string_view page, std::size_t parts)
{
    const bool lines = std::memchr(page.data(), '\n', page.size()) != nullptr ||
                       std::memchr(page.data(), '\r', page.size()) != nullptr;
    struct Found
    {
        std::vector<std::size_t> atLineStart;
        std::vector<std::size_t> anywhere; // only for a page with no start marker at a line start
    };
    std::vector<Found> found(parts);
    runInParts(parts, [&](std::size_t part) {
        const Piece piece = pieceOf(page.size(), parts, part);
        Found& mine = found[part];
        // A marker that begins in this piece may run into the next one.
        const std::string_view text = page.substr(0, std::min(page.size(), piece.end + kStartMarker.size() - 1));
        for (auto pos = findText(text, kStartMarker, piece.begin);
             pos != std::string_view::npos && mine.atLineStart.size() <= kMaxReports;
             pos = findText(text, kStartMarker, pos + kStartMarker.size())) {
            if (!lines) {
                mine.atLineStart.push_back(pos);
                continue;
            }
            if (pos == 0 || isLineEnd(page[pos - 1]))
                mine.atLineStart.push_back(pos);
            else if (mine.anywhere.size() <= kMaxReports)
                mine.anywhere.push_back(pos);
        }
    });
    const bool anyAtLineStart =
        std::any_of(found.begin(), found.end(), [](const Found& f) { return !f.atLineStart.empty(); });
    if (!anyAtLineStart) {
        std::vector<std::size_t> all;
        for (auto& some : found)
            all.insert(all.end(), some.anywhere.begin(), some.anywhere.end());
        return all;
    }
    if (parts == 1)
        return std::move(found[0].atLineStart);
    std::vector<std::size_t> all;
    for (const auto& some : found)
        all.insert(all.end(), some.atLineStart.begin(), some.atLineStart.end());
    return all;
}

// For every start marker, where the first end marker behind it begins (npos: none).
std::vector<std::size_t> firstEndsBehind(std::string_view page, const std::vector<std::size_t>& starts,
                                         std::size_t parts)
{
    std::vector<std::size_t> ends(starts.size(), std::string_view::npos);
    runInParts(parts, [&](std::size_t part) {
        const Piece piece = pieceOf(starts.size(), parts, part);
        std::size_t end = std::string_view::npos;
        bool known = false;
        for (std::size_t k = piece.begin; k < piece.end; ++k) {
            const std::size_t from = starts[k] + kStartMarker.size();
            // The end found for an earlier start serves every later start before it.
            if (!known || (end != std::string_view::npos && end < from))
                end = findText(page, kEndMarker, from);
            known = true;
            ends[k] = end;
        }
    });
    return ends;
}

struct Span
{
    std::size_t start; // of the start marker
    std::size_t end;   // of the end marker
};

// A 16-bit whole number written as digits with an optional minus: "12", "-3", "007"; not "2.5", "40000", "".
bool isInt16Text(std::string_view text)
{
    std::int16_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Where the coordinates "g:s:p]" that follow the "[" at `open` end (behind the "]"); npos when no such
// coordinates follow. With `signs`, each number may carry a minus.
std::size_t coordinatesEnd(std::string_view text, std::size_t open, bool signs)
{
    std::size_t pos = open + 1;
    for (char separator : {':', ':', ']'}) {
        if (signs && pos < text.size() && text[pos] == '-')
            ++pos;
        const std::size_t digitsStart = pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        if (pos == digitsStart || pos >= text.size() || text[pos] != separator)
            return std::string_view::npos;
        ++pos;
    }
    return pos;
}

// Position of the "[" that opens the coordinates of the header that `body` starts with. A planet name may
// hold brackets, digits, colons and any words, even "[1:2:3]", but not "(" or "'": so the coordinates
// are those of the last " [g:s:p]" of the header line that " (Игрок '" follows. A header without one
// takes the first "[g:s:p]" of the body, and then the first "[" at all; npos when there is no "[".
std::size_t coordinatesBracket(std::string_view body)
{
    constexpr std::string_view kPlayer = " (Игрок '";
    std::string_view line = body.substr(0, body.find('\n'));
    line = line.substr(0, line.find('\r'));
    // Front to back, "[" by "[" (memchr, many bytes at a time), keeping the last that fits: a header has few.
    std::size_t last = std::string_view::npos;
    for (auto open = line.find('['); open != std::string_view::npos; open = line.find('[', open + 1)) {
        if (open == 0 || line[open - 1] != ' ')
            continue;
        const std::size_t end = coordinatesEnd(line, open, true);
        if (end != std::string_view::npos && line.substr(end).starts_with(kPlayer))
            last = open;
    }
    if (last != std::string_view::npos)
        return last;
    for (auto open = body.find('['); open != std::string_view::npos; open = body.find('[', open + 1))
        if (coordinatesEnd(body, open, false) != std::string_view::npos)
            return open;
    return body.find('[');
}

// The header of one report, taken apart from the front.
class Cursor
{
  public:
    explicit Cursor(std::string_view text) : m_rest(text) {}

    // Everything before the first `delimiter`, trimmed of spaces; the cursor then stands behind it.
    std::optional<std::string_view> cut(std::string_view delimiter)
    {
        const auto pos = m_rest.find(delimiter);
        if (pos == std::string_view::npos)
            return std::nullopt;
        const std::string_view piece = trimSpaces(m_rest.substr(0, pos));
        m_rest.remove_prefix(pos + delimiter.size());
        return piece;
    }

    bool skipPast(std::string_view delimiter)
    {
        const auto pos = m_rest.find(delimiter);
        if (pos == std::string_view::npos)
            return false;
        m_rest.remove_prefix(pos + delimiter.size());
        return true;
    }

    void skip(std::size_t count) { m_rest.remove_prefix(count); }
    std::string_view rest() const { return m_rest; }

  private:
    std::string_view m_rest;
};

std::string_view separatorBefore(int field, const ReportLayout& layout)
{
    switch (field) {
    case 10:
        return "\rСырье ";
    case 14:
        return layout.fleetSeparator;
    case 28:
        return "\rОборона ";
    case 38:
        return "\rПостройки ";
    case 58:
        return "\rИсследования ";
    default:
        return " ";
    }
}

// Whether a digit run (as the patterns give it, possibly two runs joined) is a number the archive can hold:
// at most 2^63 - 1, however many zeros stand in front.
bool fitsSixtyFourBits(std::string_view digits)
{
    if (digits.size() <= 18)
        return true;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// Reads report `number` (counted from 1) of the page, its body from the start marker's trailing space up
// to the end marker, into `record`, appending to the log as each piece is read. False as soon as a delimiter
// is missing or a number is beyond 64 bits (which the log then names); what was set and logged until then
// stays.
bool readReport(std::size_t number, std::string_view body, const ReportLayout& layout, const FieldReader* reader,
                const MarkList& marks, const DateTime& now, ReportRecord& record, std::string& log, std::string& rest)
{
    auto logValue = [&](std::string_view value) { log.append(" ").append(value); };

    const std::size_t bracket = coordinatesBracket(body);
    if (bracket == std::string_view::npos)
        return false;
    record[Field::PlanetName] = trimSpaces(body.substr(0, bracket));
    log.append("\n\r").append(record[Field::PlanetName]);
    Cursor header(body);
    header.skip(bracket + 1);

    auto cutInto = [&](Field field, std::string_view delimiter) {
        const auto piece = header.cut(delimiter);
        if (!piece)
            return false;
        record[field] = *piece;
        logValue(*piece);
        return true;
    };
    if (!cutInto(Field::GalaxyID, ":") || !cutInto(Field::SolarsystemID, ":") || !cutInto(Field::PlanetID, "]"))
        return false;
    // Every distance query reads the coordinates back as 16-bit numbers: a report with others is no report.
    for (const Field field : {Field::GalaxyID, Field::SolarsystemID, Field::PlanetID})
        if (!isInt16Text(record[field]))
            return false;
    if (!header.skipPast("'") || !cutInto(Field::nic, "'"))
        return false;
    record[Field::Moon] = "0";
    record[Field::aliance] = "--";
    record[Field::metka] = lookupMark(marks, record[Field::nic]);
    logValue(record[Field::metka]);

    // The date is searched only behind the nickname, so "на " inside 'Лена на Луне' is never taken for it.
    if (!header.skipPast(layout.dateLeadIn))
        return false;
    const auto month = header.cut("-");
    const auto day = month ? header.cut(" ") : std::nullopt;
    const auto lineEnd = header.rest().find("\r\n");
    if (!day || lineEnd == std::string_view::npos)
        return false;
    record[Field::date] = composeReportDate(*month, *day, trimSpaces(header.rest().substr(0, lineEnd)), now);
    if (layout.logsDate)
        logValue(record[Field::date]);

    // Full stops go only after the header is cut, so names keep theirs; one pass is enough because
    // removing dots from a text without dots changes nothing.
    StripDotsInto(header.rest().substr(lineEnd + 1), rest);
    FieldValues values = reader ? reader->read(rest) : readFieldsWithPatterns(layout, rest);
    for (int field = kFirstRead; field <= kLastRead; ++field) {
        std::string& value = values.text(field);
        record.at(field) = value.empty() ? "0" : std::move(value);
        log.append(separatorBefore(field, layout)).append(record.at(field));
        // Fields 56 and 57 are computed below, whatever their labels gave.
        const bool computed =
            field == static_cast<int>(Field::AssaultPower) || field == static_cast<int>(Field::DefencePower);
        if (!computed && !fitsSixtyFourBits(record.at(field))) {
            log.append("\rДоклад ")
                .append(std::to_string(number))
                .append(": число вне допустимого диапазона в поле «")
                .append(fieldCaption(field))
                .append("».");
            return false;
        }
    }
    // The computed values replace what the labels "Сила атаки" and "Сила обороны" gave; the log keeps those.
    record[Field::AssaultPower] = AssaultPower(record);
    record[Field::DefencePower] = DefencePower(record);
    log.append("\r");
    for (int field = kFirstFlag; field <= kLastFlag; ++field) {
        record.at(field) = values.found(field) ? "1" : "0";
        logValue(record.at(field));
    }
    return true;
}

} // namespace

namespace {

// How many LFs at positions begin..end-1 of `text` have no CR before them; 16 bytes at a time.
std::size_t bareLineFeeds(std::string_view text, std::size_t begin, std::size_t end)
{
    std::size_t count = 0;
    std::size_t i = begin;
    if (i == 0 && end > 0) {
        count += text[0] == '\n' ? 1 : 0;
        i = 1;
    }
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= end; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i - 1));
        const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, lf)));
        const auto returns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(before, cr)));
        // Counted bit by bit: a CR LF page has no bits at all, and popcount is a library call without -mpopcnt.
        for (unsigned bare = lineFeeds & ~returns; bare != 0; bare &= bare - 1)
            ++count;
    }
#endif
    for (; i < end; ++i)
        count += text[i] == '\n' && text[i - 1] != '\r' ? 1 : 0;
    return count;
}

// Copies text[begin, end) to `out` with a CR put before every LF that has none; returns the end of the copy.
char* copyWithCrlf(std::string_view text, std::size_t begin, std::size_t end, char* out)
{
    std::size_t from = begin;
    while (from < end) {
        const void* hit = std::memchr(text.data() + from, '\n', end - from);
        const std::size_t lf = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : end;
        std::memcpy(out, text.data() + from, lf - from);
        out += lf - from;
        if (lf == end)
            break;
        if (lf == 0 || text[lf - 1] != '\r')
            *out++ = '\r';
        *out++ = '\n';
        from = lf + 1;
    }
    return out;
}

// Whether some LF of the page has no CR before it, checked in parts side by side.
bool anyBareLineFeed(std::string_view text, std::size_t parts)
{
    std::vector<char> found(parts, 0);
    runInParts(parts, [&](std::size_t part) {
        const Piece piece = pieceOf(text.size(), parts, part);
        found[part] = bareLineFeeds(text, piece.begin, piece.end) > 0 ? 1 : 0;
    });
    return std::find(found.begin(), found.end(), 1) != found.end();
}

} // namespace

bool hasBareLineFeed(std::string_view text)
{
    return bareLineFeeds(text, 0, text.size()) > 0;
}

std::string withCrlfLineEnds(std::string_view text)
{
    std::string result(text.size() + bareLineFeeds(text, 0, text.size()), '\0');
    copyWithCrlf(text, 0, text.size(), result.data());
    return result;
}

ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now)
{
    return parseReports(layout, text, universe, marks, now, FieldReading::SinglePass);
}

ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now, FieldReading reading)
{
    return parseReports(layout, text, universe, marks, now, reading, 0);
}

std::string ReadSummary::log() const
{
    std::size_t size = 0;
    for (const std::string& part : logParts)
        size += part.size();
    std::string joined;
    joined.reserve(size);
    for (const std::string& part : logParts)
        joined += part;
    return joined;
}

namespace {

// Which start markers open reports: the next report starts at the first start marker behind the previous
// report's end. A report whose end is missing (a page copied only in part) ends the batch there, so fewer
// spans than start markers come back.
std::vector<Span> reportSpans(std::string_view text, const std::vector<std::size_t>& starts, std::size_t parts)
{
    const std::size_t count = starts.size();
    const std::vector<std::size_t> ends = firstEndsBehind(text, starts, parts);
    std::vector<Span> reports;
    reports.reserve(count);
    std::size_t from = 0;
    std::size_t next = 0;
    while (reports.size() < count) {
        while (next < count && starts[next] < from)
            ++next;
        if (next == count || ends[next] == std::string_view::npos)
            break;
        reports.push_back(Span{starts[next], ends[next]});
        from = ends[next] + kEndMarker.size();
    }
    return reports;
}

// What every part reads its reports with.
struct PartReading
{
    std::string_view text;
    std::string_view universe;
    const ReportLayout& description;
    const FieldReader* reader; // null: every field by its own pattern search
    const MarkList& marks;
    const DateTime& now;
    bool lineFeedsAlone; // the page needs a CR before each LF
};

// One part's log, and the first of its reports that failed (npos: none).
struct PartOutput
{
    std::string log;
    std::size_t failedAt = std::string_view::npos;
};

// The reports are read in parts side by side, each part into its own log; a part stops at its first report
// that fails.
std::vector<PartOutput> readInParts(const PartReading& in, const std::vector<Span>& reports, std::size_t parts,
                                    RecordSink& sink)
{
    std::vector<PartOutput> outputs(parts);
    runInParts(parts, [&](std::size_t part) {
        const Piece piece = pieceOf(reports.size(), parts, part);
        PartOutput& output = outputs[part];
        // A report logs its 78 values with their separators: a few hundred bytes.
        output.log.reserve((piece.end - piece.begin) * 384);
        std::string rest;     // one buffer for every report's text without full stops
        std::string repaired; // and one for its text with CR LF line ends
        for (std::size_t k = piece.begin; k < piece.end; ++k) {
            ReportRecord& record = sink.slot(part, k);
            record[Field::Uni] = in.universe;
            // The body starts at the marker's trailing space, which the name's trimming removes.
            const std::size_t bodyStart = reports[k].start + kStartMarker.size() - 1;
            std::string_view body = in.text.substr(bodyStart, reports[k].end - bodyStart);
            if (in.lineFeedsAlone) {
                // At most one CR for each byte; the body starts with the marker's blank, never with an LF.
                if (repaired.size() < 2 * body.size())
                    repaired.resize(2 * body.size());
                const char* end = copyWithCrlf(body, 0, body.size(), repaired.data());
                body = std::string_view(repaired.data(), static_cast<std::size_t>(end - repaired.data()));
            }
            const bool read =
                readReport(k + 1, body, in.description, in.reader, in.marks, in.now, record, output.log, rest);
            sink.done(part, k);
            if (!read) {
                output.failedAt = k;
                return;
            }
        }
    });
    return outputs;
}

// The part logs join the summary in order up to the first part with a failure, as if the reports had been
// read one after the other; that failure, or else a report with no end behind the last span, ends the batch.
void mergeParts(std::vector<PartOutput>& outputs, std::size_t spans, std::string_view universe, RecordSink& sink,
                ReadSummary& summary)
{
    const std::size_t parts = outputs.size();
    summary.failedAt = spans < summary.count ? spans : std::string_view::npos;
    summary.parts = parts;
    for (std::size_t part = 0; part < parts; ++part) {
        summary.logParts.push_back(std::move(outputs[part].log));
        if (outputs[part].failedAt != std::string_view::npos) {
            summary.failedAt = outputs[part].failedAt;
            // The parts behind the failing one read reports the batch no longer has.
            summary.parts = part + 1;
            break;
        }
    }
    if (summary.failedAt != std::string_view::npos) {
        summary.ok = false;
        // A report with no end keeps only its universe; it belongs to the last part.
        if (summary.failedAt == spans) {
            sink.slot(parts - 1, summary.failedAt)[Field::Uni] = universe;
            sink.done(parts - 1, summary.failedAt);
        }
    }
}

} // namespace

ReadSummary readReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                        const DateTime& now, FieldReading reading, std::size_t threads, RecordSink& sink)
{
    ReadSummary summary;
    auto partsOf = [&](std::size_t work, std::size_t leastPerPart) {
        return threads == 0 ? partsFor(work, leastPerPart) : std::min(threads, std::max<std::size_t>(1, work));
    };
    // A page copied with CR LF line ends is read where it lies.
    // One copied with LF alone gets a CR before each of those LFs report by report, in a buffer each part
    // reuses: the markers hold no line ends, so they stand where they stand in the repaired text.
    const bool lineFeedsAlone = anyBareLineFeed(text, partsOf(text.size(), kLeastBytesPerPart));

    // Every report opens with the start marker; end markers are not counted, because the notice that
    // someone spied on the user carries the end marker's words with no report around it.
    const std::vector<std::size_t> starts = startMarkers(text, partsOf(text.size(), kLeastBytesPerPart));
    const std::size_t count = starts.size();
    if (count > kMaxReports) {
        summary.ok = false;
        summary.tooMany = true;
        return summary;
    }
    summary.count = count;

    const ReportLayout& description = ReportLayout::of(layout);
    // Without a reader every field is read by its own pattern search.
    const FieldReader* reader = reading == FieldReading::SinglePass ? &FieldReader::of(layout) : nullptr;
    summary.logParts.push_back(std::string(universe).append(description.universeSuffix));

    const std::vector<Span> reports = reportSpans(text, starts, partsOf(count, kLeastReportsPerPart));
    const std::size_t parts = partsOf(reports.size(), kLeastReportsPerPart);
    sink.start(count, parts);
    std::vector<PartOutput> outputs =
        readInParts({text, universe, description, reader, marks, now, lineFeedsAlone}, reports, parts, sink);
    mergeParts(outputs, reports.size(), universe, sink, summary);
    return summary;
}

namespace {

// Keeps every record in the batch.
class BatchSink : public RecordSink
{
  public:
    explicit BatchSink(ReportBatch& batch) : m_batch(batch) {}

    void start(std::size_t count, std::size_t parts) override
    {
        m_batch.count = static_cast<std::int16_t>(count);
        m_batch.records.resize(count);
        m_read.assign(parts, Piece{0, 0});
    }
    ReportRecord& slot(std::size_t part, std::size_t index) override
    {
        Piece& read = m_read[part];
        if (read.begin == read.end)
            read.begin = index;
        read.end = index + 1;
        return m_batch.records[index];
    }
    void done(std::size_t, std::size_t) override {}

    // Records of parts the batch no longer has are emptied again.
    void dropPartsFrom(std::size_t first)
    {
        for (std::size_t part = first; part < m_read.size(); ++part)
            for (std::size_t k = m_read[part].begin; k < m_read[part].end; ++k)
                m_batch.records[k] = ReportRecord{};
    }

  private:
    ReportBatch& m_batch;
    std::vector<Piece> m_read; // the records each part has read into
};

} // namespace

ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now, FieldReading reading, std::size_t threads)
{
    ParseResult result;
    BatchSink sink(result.batch);
    ReadSummary summary = readReports(layout, text, universe, marks, now, reading, threads, sink);
    sink.dropPartsFrom(summary.parts);
    result.ok = summary.ok;
    result.tooMany = summary.tooMany;
    result.log = summary.log();
    return result;
}

ParseResult ParsDoclad(std::string_view text, std::string_view universe, const MarkList& marks, const DateTime& now)
{
    return parseReports(Layout::Classic, text, universe, marks, now);
}

ParseResult NewPaesDoclad(std::string_view text, std::string_view universe, const MarkList& marks, const DateTime& now)
{
    return parseReports(Layout::Redesign, text, universe, marks, now);
}

} // namespace talvir::intake
