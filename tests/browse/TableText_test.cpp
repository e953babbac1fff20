// SPDX-License-Identifier: GPL-3.0-or-later
// Cells for spreadsheets: the formula guard, RFC 4180 quoting of CSV records and the blanks of the
// clipboard's tab-separated lines.
#include "browse/TableText.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace talvir::browse {
namespace {

struct Case
{
    const char* name;
    std::string_view cell;
    std::string_view csv; // the cell as one CSV record (without its CRLF)
    std::string_view tab; // the cell as one clipboard line (without its LF)
};

TEST(TableText, EachCellAsCsvAndAsClipboardText)
{
    const Case cases[] = {
        {"plain Cyrillic", "Колония", "Колония", "Колония"},
        {"empty", "", "", ""},
        {"comma quoted", "a,b", "\"a,b\"", "a,b"},
        {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
        {"apostrophe inside is plain", "O'Neil", "O'Neil", "O'Neil"},
        {"line feed", "a\nb", "\"a\nb\"", "a b"},
        {"CR LF inside", "a\r\nb", "\"a\r\nb\"", "a  b"},
        {"tab inside", "a\tb", "a\tb", "a b"},
        {"formula =", "=1+2", "'=1+2", "'=1+2"},
        {"formula +", "+7", "'+7", "'+7"},
        {"formula -", "-2+3", "'-2+3", "'-2+3"},
        {"formula @", "@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
        {"leading tab", "\tx", "'\tx", "' x"},
        {"leading CR", "\rx", "\"'\rx\"", "' x"},
        {"formula with comma is guarded then quoted", "=HYPERLINK(\"u\",\"x\")", "\"'=HYPERLINK(\"\"u\"\",\"\"x\"\")\"",
         "'=HYPERLINK(\"u\",\"x\")"},
        {"the no-mark text", "--", "--", "--"},
        {"three dashes are no mark", "---", "'---", "'---"},
        {"negative energy stays a number", "-150", "-150", "-150"},
        {"negative fraction", "-2.5", "-2.5", "-2.5"},
        {"negative exponent form", "-1e+20", "-1e+20", "-1e+20"},
        {"the no-sections text: a minus alone computes nothing", "-", "-", "-"},
        {"not quite a number", "-5a", "'-5a", "'-5a"},
        {"= later in the text", "a=b", "a=b", "a=b"},
        {"date", "03.02.2026 04:05:06", "03.02.2026 04:05:06", "03.02.2026 04:05:06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string csv;
        appendCsvRow(csv, {std::string(c.cell)});
        EXPECT_EQ(csv, std::string(c.csv) + "\r\n");
        std::string tab;
        appendTabRow(tab, {std::string(c.cell)});
        EXPECT_EQ(tab, std::string(c.tab) + "\n");
    }
}

TEST(TableText, RowsJoinTheirCells)
{
    std::string csv;
    appendCsvRow(csv, {"17", "Дом, милый дом", "", "=x"});
    appendCsvRow(csv, {});
    EXPECT_EQ(csv, "17,\"Дом, милый дом\",,'=x\r\n\r\n");
    std::string tab;
    appendTabRow(tab, {"17", "a\tb", "", "--"});
    EXPECT_EQ(tab, "17\ta b\t\t--\n");
    EXPECT_EQ(kUtf8Bom, "\xEF\xBB\xBF");
}

} // namespace
} // namespace talvir::browse
