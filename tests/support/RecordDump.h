// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Canonical text of parsed records, for comparing a parse with the expected files in tests/data. One line
// per field, "j=value", in field order; CR, LF, tab and backslash inside a value are written \r, \n, \t
// and \\ so every field stays on its line and no line end can be lost to an editor.
//
//   ReportRecord r;  r.at(1) = "9";  r.at(9) = "Нов.Москва";
//   dumpRecord(r)  == "1=9\n2=\n…\n9=Нов.Москва\n…\n78=\n"
//   dumpBatch(b)   == "count=2\n[0]\n1=…\n…[1]\n1=…\n"
//   dumpLog("3 Вселенная\n\rКолония") == "3 Вселенная\\n\n\\rКолония"   (a visible \n, then a real line break)
#include "intake/ReportRecord.h"

#include <string>
#include <string_view>

namespace talvir::test {

std::string dumpRecord(const intake::ReportRecord& record);
std::string dumpBatch(const intake::ReportBatch& batch);

// The parse log with its control characters made visible; each LF also breaks the line, for reading.
std::string dumpLog(std::string_view log);

// The bytes of tests/data/<name>; throws std::runtime_error (failing the test) when it cannot be read.
std::string readTestData(std::string_view name);

} // namespace talvir::test
