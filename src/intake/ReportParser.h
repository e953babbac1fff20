// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a pasted message page into a batch of report records and the parse log the intake box then shows.
// The page is cut into reports by two markers: a report runs from "Сырьё на " at the start of a line to the
// first "Шанс на защиту от шпионажа:" behind it (an end marker with no report before it, such as the notice
// that someone spied on the user, belongs to no report). A start marker inside a line is part of a planet
// name ("Сырьё на складе", in the subject line and in the header); only a page with no start marker at a
// line start, such as a text on one line, starts a report at every one. The header is cut apart by
// delimiters; the planet name runs up to the last " [g:s:p] (Игрок '" of the header line, so a name may hold
// coordinates itself ("[1:2:3]"). Every number is read by its field's pattern (ReportLayout, in one pass:
// FieldReader), and the fleet and defence values are computed.
//
//   auto r = ParsDoclad("Сырьё на Колония [1:234:5] (Игрок 'Вася') на 10-28 14:03:21\r\n"
//                       "металла:\t1.250.000\r\nШанс на защиту от шпионажа: 0 %", "3", {}, now);
//   r.ok, r.batch.count == 1, r.batch.records[0][Field::Metal] == "1250000", field 5 "10.28.<year> 14:03:21"
//   r.log == "3 Вселенная\n\rКолония 1 234 5 Вася --\rСырье 1250000 0 0 0\rФлот 0 … \r 0 0 0 0"
//
// A header whose galaxy, system or position is not a 16-bit whole number ("[9:40000:12]") fails the parse, and
// so does a number beyond 64 bits, which the archive could not store: the log then ends in
// "Доклад 2: число вне допустимого диапазона в поле «Металл»." (the report's number on the page, the field's
// caption).
//
// Lines may end in LF alone (text copied on Linux): every LF without a CR before it gets one first.
#include "common/DateTime.h"
#include "intake/ReportLayout.h"
#include "intake/ReportRecord.h"
#include "intake/UnitCost.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::intake {

// The most text a page may have, in bytes of UTF-8: 256 MB. A real message page is a few hundred kilobytes;
// the command tool and the intake page refuse anything longer before it is read or parsed.
inline constexpr std::size_t kMaxPageBytes = std::size_t{256} * 1024 * 1024;

struct ParseResult
{
    bool ok = true;       // false: the window shows parseFailureMessage(tooMany) (title "Предупреждение")
    bool tooMany = false; // more than 32767 reports: failed before anything changed; keep the previous batch and box
    ReportBatch batch;    // count N and N records; records behind a failing one stay all empty
    std::string log;      // the new text of the intake box (UTF-8; its LF and CR exactly as the log is written)
};

// `now` is the computer's local clock at parse time (it gives the year of field 5).
ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now);
// How fields 10..77 are read: in one pass (FieldReader), or with one pattern search per field, the way the
// single pass is checked against.
enum class FieldReading { SinglePass, PatternPerField };
ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now, FieldReading reading);
// A long page is read in parts side by side, on `threads` threads at most (0: as many as the computer has
// cores and the page is worth); the result is the same for any number.
ParseResult parseReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                         const DateTime& now, FieldReading reading, std::size_t threads);

// For a caller that handles each record as it is read instead of keeping the batch (talvir-cli parse writes
// it out). The reports are read in parts side by side; for each report in a part, in order and on the part's
// thread, slot() gives the record to read it into (all fields empty) and done() follows once it is read, the
// failing one included. A report with no end, which ends the batch, is handed to the last part after the
// parts are done, with only its universe set.
class RecordSink
{
  public:
    virtual ~RecordSink() = default;
    // Before any record: the batch count, and how many parts the reports are read in.
    virtual void start(std::size_t count, std::size_t parts) = 0;
    virtual ReportRecord& slot(std::size_t part, std::size_t index) = 0;
    virtual void done(std::size_t part, std::size_t index) = 0;
};

struct ReadSummary
{
    bool ok = true;
    bool tooMany = false;
    std::size_t count = 0;                         // the batch count
    std::vector<std::string> logParts;             // ParseResult::log in pieces, one after the other
    std::string log() const;                       // the pieces joined
    std::size_t failedAt = std::string_view::npos; // the record that failed: every one behind it stays empty
    std::size_t parts = 0; // the parts that belong to the batch; what parts behind them read is not in it
};

ReadSummary readReports(Layout layout, std::string_view text, std::string_view universe, const MarkList& marks,
                        const DateTime& now, FieldReading reading, std::size_t threads, RecordSink& sink);

// The classic layout.
ParseResult ParsDoclad(std::string_view text, std::string_view universe, const MarkList& marks, const DateTime& now);
// The redesigned layout (universes whose redesign flag is on).
ParseResult NewPaesDoclad(std::string_view text, std::string_view universe, const MarkList& marks, const DateTime& now);

// `text` with a CR put before every LF that has none, so LF-only text reads like CRLF text.
std::string withCrlfLineEnds(std::string_view text);
// Whether some LF has no CR before it (withCrlfLineEnds would change the text).
bool hasBareLineFeed(std::string_view text);

} // namespace talvir::intake
