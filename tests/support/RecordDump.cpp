// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordDump.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talvir::test {

namespace {

void appendEscaped(std::string& out, std::string_view text, bool breakAfterLf)
{
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += breakAfterLf ? "\\n\n" : "\\n";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string dumpRecord(const intake::ReportRecord& record)
{
    std::string out;
    for (int field = 1; field <= intake::kFieldCount; ++field) {
        out += std::to_string(field);
        out += '=';
        appendEscaped(out, record.at(field), false);
        out += '\n';
    }
    return out;
}

std::string dumpBatch(const intake::ReportBatch& batch)
{
    std::string out = "count=" + std::to_string(batch.count) + "\n";
    for (std::size_t i = 0; i < batch.records.size(); ++i)
        out += "[" + std::to_string(i) + "]\n" + dumpRecord(batch.records[i]);
    return out;
}

std::string dumpLog(std::string_view log)
{
    std::string out;
    appendEscaped(out, log, true);
    return out;
}

std::string readTestData(std::string_view name)
{
    const std::string path = std::string(TALVIR_TEST_DATA) + "/" + std::string(name);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read test data " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace talvir::test
