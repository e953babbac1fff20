// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/FieldReader.h"
#include "intake/IntakeSummary.h"
#include "intake/Pattern.h"
#include "intake/ReportParser.h"
#include "support/RecordDump.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace talvir::intake {
namespace {

const DateTime kNow{2026, 10, 28, 15, 0, 0};

std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool matches(const Pattern& pattern, const std::string& subject)
{
    bool any = false;
    pattern.forEachMatch(subject, [&](std::string_view whole, std::string_view) { any = any || !whole.empty(); });
    return any;
}

TEST(FieldReaderTest, CharacterClassesAgreeWithThePatternEngine)
{
    const Pattern& space = Pattern::cached("^\\s$");
    const Pattern& letter = Pattern::cached("^[а-яА-Я]$");
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string s = utf8(c);
        ASSERT_TRUE(isValidUtf8(s)) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(codePointAt(s, 0).value, c);
        ASSERT_EQ(isPatternWhiteSpace(c), matches(space, s)) << std::hex << static_cast<unsigned>(c);
        if (c < 0x1000) {
            ASSERT_EQ(c >= 0x0410 && c <= 0x044F, matches(letter, s)) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(FieldReaderTest, RejectsWhatThePatternEngineRejectsAsUtf8)
{
    const char* const bad[] = {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\x80\x80",
                               "\x80",     "\xD0",         "металла: 5 \xFF"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isValidUtf8(text));
        const FieldValues v = FieldReader::of(Layout::Classic).read(text);
        EXPECT_EQ(v.text(10), "");
    }
    EXPECT_TRUE(isValidUtf8("металла: 5 \xF0\x9F\x98\x80 \xEF\xBB\xBF"));
}

TEST(FieldReaderTest, TheBlockCheckOfUtf8AgreesWithTheCharacterCheck)
{
    // Every character of one to four bytes, and cut, overlong, surrogate and too large ones, at every place of
    // a sixteen-byte block, between ASCII or Cyrillic; then random mixtures of such pieces.
    std::vector<std::string> pieces = {"\x80",
                                       "\xBF",
                                       "\xC0\x80",
                                       "\xC1\xBF",
                                       "\xE0\x80\x80",
                                       "\xE0\x9F\xBF",
                                       "\xED\xA0\x80",
                                       "\xED\xBF\xBF",
                                       "\xF0\x80\x80\x80",
                                       "\xF0\x8F\xBF\xBF",
                                       "\xF4\x90\x80\x80",
                                       "\xF5\x80\x80\x80",
                                       "\xFF",
                                       "\xFE",
                                       "\xD0",
                                       "\xE2\x80",
                                       "\xF0\x9F\x98",
                                       "\xD0\xD0",
                                       "\xE2\x80\x80\x80"};
    for (const char32_t c :
         {0x41u, 0x7Fu, 0x80u, 0x410u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu})
        pieces.push_back(utf8(c));
    int wrong = 0;
    for (const std::string& filler : {std::string("x"), std::string("ж")})
        for (const std::string& piece : pieces)
            for (std::size_t at = 0; at < 40; ++at) {
                std::string text;
                while (text.size() < at)
                    text += filler;
                text += piece;
                while (text.size() < 80)
                    text += filler;
                for (const std::string& t : {text, text.substr(0, at + piece.size())}) {
                    ASSERT_EQ(isValidUtf8(t), isValidUtf8Plain(t)) << testing::PrintToString(t);
                    wrong += isValidUtf8Plain(t) ? 0 : 1;
                }
            }
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(1, 60)(random);
        for (int k = 0; k < count; ++k) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            text += kind < 4 ? std::string("ж")
                    : kind < 7
                        ? std::string(1, static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(random)))
                    : kind < 9 ? utf8(std::uniform_int_distribution<char32_t>(0x800, 0xD7FF)(random))
                               : pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        ASSERT_EQ(isValidUtf8(text), isValidUtf8Plain(text)) << testing::PrintToString(text);
        wrong += isValidUtf8Plain(text) ? 0 : 1;
    }
    EXPECT_GT(wrong, 5000);
}

TEST(FieldReaderTest, ABareLineFeedIsFoundWhereverItStands)
{
    // Short texts and line feeds at every place of a sixteen-byte block, with and without a CR before them,
    // and a CR that ends one block before a line feed that starts the next.
    for (std::size_t length = 1; length <= 40; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const bool cr : {false, true}) {
                std::string text(length, 'x');
                text[at] = '\n';
                if (cr && at > 0)
                    text[at - 1] = '\r';
                SCOPED_TRACE(testing::PrintToString(text));
                ASSERT_EQ(hasBareLineFeed(text), withCrlfLineEnds(text) != text);
                ASSERT_EQ(hasBareLineFeed(text), !(cr && at > 0));
            }
    EXPECT_FALSE(hasBareLineFeed(""));
    EXPECT_FALSE(hasBareLineFeed("\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_TRUE(hasBareLineFeed("\r\n\r\n\r\n\r\n\n"));
    EXPECT_TRUE(hasBareLineFeed("\r\r\r\r\r\r\r\n\n"));
}

TEST(FieldReaderTest, ReadsLikeOnePatternSearchPerField)
{
    struct Case
    {
        const char* name;
        Layout layout;
        const char* body;
        int field;
        const char* expected; // joined group 1 values
    };
    const Case cases[] = {
        {"two matches joined", Layout::Classic, "металла: 5 металла: 6", 10, "56"},
        {"label at the very end", Layout::Classic, "металла:", 10, ""},
        {"line feed after the label", Layout::Classic, "металла:\n7", 10, ""},
        {"carriage return after the label", Layout::Classic, "металла:\r7", 10, "7"},
        {"second label inside the first match", Layout::Classic, "ВоротаВорота 5", 40, ""},
        {"letter after the digits is taken", Layout::Classic, "Верфь 5жВерфь 6", 48, "56"},
        {"label inside a longer text", Layout::Classic, "ХФабрика роботов 9", 46, "9"},
        {"label inside another label", Layout::Classic, "Рудник по добыче металла: 5", 10, "5"},
        {"the outer label matches too", Layout::Classic, "Рудник по добыче металла: 5", 41, ""},
        {"case must match", Layout::Classic, "крейсер 5", 18, ""},
        {"redesign needs white space behind", Layout::Redesign, "Металл: 5x Металл: 6 ", 10, "6"},
        {"redesign two blanks before crystal", Layout::Redesign, "Кристалл:\u00a0\u20037\t", 11, "7"},
        {"redesign digits may be empty", Layout::Redesign, "Металл:  ", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldValues fast = FieldReader::of(c.layout).read(c.body);
        const FieldValues reference = readFieldsWithPatterns(ReportLayout::of(c.layout), c.body);
        EXPECT_EQ(fast.text(c.field), c.expected);
        EXPECT_EQ(reference.text(c.field), c.expected);
    }
}

// What the reference made of the page.
ParseResult expectSameParse(Layout layout, const std::string& page, const std::string& name)
{
    SCOPED_TRACE(name);
    // The reference reads one report after the other with one pattern search per field; the fast path reads
    // a long page in four parts side by side.
    const ParseResult fast = parseReports(layout, page, "3", {{"Мк", "Игрок 7"}}, kNow, FieldReading::SinglePass, 4);
    const ParseResult reference =
        parseReports(layout, page, "3", {{"Мк", "Игрок 7"}}, kNow, FieldReading::PatternPerField, 1);
    EXPECT_EQ(fast.ok, reference.ok);
    EXPECT_EQ(fast.tooMany, reference.tooMany);
    EXPECT_EQ(fast.batch.count, reference.batch.count);
    // Where the texts part, not the whole texts: a diff of two long pages takes more memory than there is.
    const auto firstDifference = [](const std::string& a, const std::string& b) {
        const auto at = static_cast<std::size_t>(
            std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin())
                .first -
            a.begin());
        return at == a.size() && at == b.size()
                   ? std::string("none")
                   : std::to_string(at) + ": \"" + a.substr(at, 60) + "\" / \"" + b.substr(at, 60) + "\"";
    };
    EXPECT_EQ(firstDifference(fast.log, reference.log), "none") << "log";
    EXPECT_EQ(firstDifference(test::dumpBatch(fast.batch), test::dumpBatch(reference.batch)), "none") << "records";
    return reference;
}

TEST(FieldReaderTest, EveryFixturePageParsesAlikeInBothLayouts)
{
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TALVIR_TEST_DATA)) {
        if (entry.path().extension() != ".txt")
            continue;
        const std::string page = test::readTestData(entry.path().filename().string());
        for (const Layout layout : {Layout::Classic, Layout::Redesign})
            expectSameParse(layout, page, entry.path().filename().string());
        ++pages;
    }
    EXPECT_GE(pages, 7);
}

TEST(FieldReaderTest, APageReadInPartsGivesWhatReadingItWholeGives)
{
    // Cut in up to 48 parts, so the cuts fall between every CR and its LF, inside characters and markers.
    const std::string page = "Сообщения\nСырьё на Колония [1:2:3] (Игрок 'Игрок 1') на 10-28 12:10:07\n"
                             "металла:\t1.250\r\nЛинкор\t5\nШанс на защиту от шпионажа: 5 %\n\r\n"
                             "Сырьё на Застава [1:2:4] (Игрок 'Игрок 2') на 10-28 12:11:07\r\n"
                             "кристалла:\t7\nФлоты\nШанс на защиту от шпионажа: 0 %\n";
    const ParseResult whole = parseReports(Layout::Classic, page, "3", {}, kNow, FieldReading::SinglePass, 1);
    ASSERT_TRUE(whole.ok);
    ASSERT_EQ(whole.batch.count, 2);
    EXPECT_EQ(whole.batch.records[0][Field::Metal], "1250");
    EXPECT_EQ(whole.batch.records[1][Field::Crystal], "7");
    for (std::size_t parts = 2; parts <= 48; ++parts) {
        SCOPED_TRACE(parts);
        const ParseResult cut = parseReports(Layout::Classic, page, "3", {}, kNow, FieldReading::SinglePass, parts);
        EXPECT_EQ(cut.log, whole.log);
        EXPECT_EQ(test::dumpBatch(cut.batch), test::dumpBatch(whole.batch));
    }
}

// Pages of reports made of random pieces: every label of both layouts, cut and miscased labels, white
// space of every kind, numbers with and without thousands separators, letters behind numbers, repeated
// labels, reports with no end marker, bytes that are not UTF-8, and planet names the game allows (the start
// marker's words, "Атака", coordinates, "на ", brackets and digits), now and then also in a subject line.
class PageGenerator
{
  public:
    explicit PageGenerator(std::uint32_t seed) : m_random(seed)
    {
        for (const ReportLayout* l : {&ReportLayout::classic(), &ReportLayout::redesign()})
            for (int f = ReportLayout::kFirstPatternField; f <= ReportLayout::kLastPatternField; ++f) {
                const std::string_view p = l->pattern(f);
                m_labels.emplace_back(p.substr(0, p.find_first_of(".\\(")));
            }
    }

    // `broken`: some reports carry a byte that is not UTF-8, so the page fails its check and each report
    // body is checked on its own.
    // `badHeader`: the report of that number has a header that cannot be read (the batch ends there).
    std::string page(int reports, bool broken = false, int badHeader = -1)
    {
        static const char* const kNames[] = {"Колония", "Сырьё на складе",        "Атака",         "[1:2:3]",
                                             "на краю", "[X2] База 7 [1:2] [12]", "Склад Сырьё на"};
        std::string text = "Сообщения\r\n";
        m_names.clear();
        m_firstCutOff = reports;
        for (int r = 0; r < reports; ++r) {
            if (broken && pick(0, 50) == 0)
                text += pick(0, 1) == 0 ? "металла: 5\xFF \r\n" : "\xD0\r\n";
            // A header stands at the start of its line; a broken one keeps its planet name plain, so its
            // coordinates are the only ones in it.
            if (text.back() != '\n')
                text += "\r\n";
            const std::string name =
                std::string(r == badHeader ? "Колония" : kNames[pick(0, 6)]) + " " + std::to_string(r);
            const std::string coordinates = "1:" + std::to_string(1 + r % 499) + ":7";
            if (pick(0, 3) == 0)
                text += "01-02 09:31:07\tКомандование флотом\tРазведданные с " + name + " [" + coordinates + "]\r\n";
            text += "Сырьё на " + name + (r == badHeader ? " [1:70000:" : " [") + coordinates + "] (Игрок 'Игрок " +
                    std::to_string(r % 9) + "') на 10-2" + std::to_string(r % 8) + " 12:10:07\r\n";
            m_names.push_back(name);
            const int pieces = pick(4, 40);
            for (int k = 0; k < pieces; ++k)
                text += piece();
            // Now and then a report that is cut off: no end marker.
            if (pick(0, 200) != 0)
                text += "\r\nШанс на защиту от шпионажа: 5 %\r\n";
            else
                m_firstCutOff = std::min(m_firstCutOff, r);
        }
        return text;
    }

    // The planet names of the last page, in order.
    const std::vector<std::string>& names() const { return m_names; }
    // Up to this report of the last page, every report has its end marker.
    int firstCutOff() const { return m_firstCutOff; }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::string piece()
    {
        static const char* const kSpaces[] = {"\t", " ", "\r\n", "\n", "\r",     "\u00a0", "\u2003", "",    "",
                                              ":",  "x", "ж",    "Ё",  "\u3000", "\u0085", "  ",     "\t\t"};
        static const char* const kLetters[] = {"", "", "", "к", "Я", "ё", "z", " "};
        switch (pick(0, 9)) {
        case 0: { // a label cut short or with another first letter
            std::string label = m_labels[static_cast<std::size_t>(pick(0, static_cast<int>(m_labels.size()) - 1))];
            if (pick(0, 1) == 0 && label.size() > 4)
                label.resize(label.size() - 2);
            else
                label.replace(0, 2, "Ж");
            return label;
        }
        case 1:
        case 2:
            return kSpaces[pick(0, static_cast<int>(std::size(kSpaces)) - 1)];
        case 3: {
            std::string digits = std::to_string(pick(0, 2000000));
            if (pick(0, 1) == 0 && digits.size() > 3)
                digits.insert(digits.size() - 3, ".");
            return digits + kLetters[pick(0, static_cast<int>(std::size(kLetters)) - 1)];
        }
        default: {
            const std::string& label =
                m_labels[static_cast<std::size_t>(pick(0, static_cast<int>(m_labels.size()) - 1))];
            return label + kSpaces[pick(0, static_cast<int>(std::size(kSpaces)) - 1)] + std::to_string(pick(0, 99999)) +
                   kLetters[pick(0, static_cast<int>(std::size(kLetters)) - 1)];
        }
        }
    }

    std::mt19937 m_random;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_names;
    int m_firstCutOff = 0;
};

class GeneratedPages : public ::testing::TestWithParam<Layout>
{
};

TEST_P(GeneratedPages, ParseAlikeReportForReport)
{
    // 50 pages of 1,000 reports for each layout: 100,000 reports in a run.
    PageGenerator generator(GetParam() == Layout::Classic ? 11u : 29u);
    for (int p = 0; p < 50; ++p) {
        // Some pages end early at a header that cannot be read, some in the middle of a part, some at its edge.
        const int badHeader = p % 10 == 7 ? (p * 37) % 1000 : p % 10 == 8 ? 250 : -1;
        std::string page = generator.page(1000, p % 10 == 3, badHeader);
        const ParseResult parsed = expectSameParse(GetParam(), page, "page " + std::to_string(p));
        if (badHeader >= 0) {
            EXPECT_FALSE(parsed.ok) << "page " << p;
        }
        // Every report before the first one cut off carries its whole planet name.
        const int whole = std::min({generator.firstCutOff(), badHeader < 0 ? 1000 : badHeader,
                                    static_cast<int>(completeReports(parsed.batch))});
        EXPECT_GT(whole, 0) << "page " << p;
        for (int r = 0; r < whole; ++r)
            ASSERT_EQ(parsed.batch.records[static_cast<std::size_t>(r)][Field::PlanetName],
                      generator.names()[static_cast<std::size_t>(r)])
                << "page " << p << ", report " << r;
        // The same page with LF line ends, as Linux copies it.
        std::string lf;
        for (const char c : page)
            if (c != '\r')
                lf += c;
        if (p % 10 == 0)
            expectSameParse(GetParam(), lf, "LF page " + std::to_string(p));
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, GeneratedPages, ::testing::Values(Layout::Classic, Layout::Redesign),
                         [](const ::testing::TestParamInfo<Layout>& p) {
                             return p.param == Layout::Classic ? "Classic" : "Redesign";
                         });

} // namespace
} // namespace talvir::intake
