// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FailureLine.h"

#include <gtest/gtest.h>
#include <string>

namespace talvir::common {
namespace {

struct Case
{
    const char* name;
    const char* cause;
    const char* kept;
};

TEST(FailureLine, KeepsTheCauseWithoutPasswords)
{
    const Case cases[] = {
        {"plain cause unchanged", "database disk image is malformed", "database disk image is malformed"},
        {"keyword password", "connect host=db.example password=s3cret dbname=a",
         "connect host=db.example password=*** dbname=a"},
        {"quoted keyword password", "password='two words' port=5432", "password=*** port=5432"},
        {"spaces around =, any case", "PassWord = hunter2;next", "PassWord=***;next"},
        {"every password of the line", "password=a and password=b", "password=*** and password=***"},
        {"url user and password", "could not connect to postgresql://ann:pa:ss@db.example:5432/arc",
         "could not connect to postgresql://ann:***@db.example:5432/arc"},
        {"url without password kept", "postgresql://ann@db.example/arc", "postgresql://ann@db.example/arc"},
        {"bare user:pass@host", "ann:secret@db.example refused", "ann:***@db.example refused"},
        {"password at the end", "password=", "password=***"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutSecrets(c.cause), c.kept) << c.name;
}

TEST(FailureLine, NamesTheProgramTheOperationAndTheCause)
{
    EXPECT_EQ(failureLine("clean", "disk I/O error"), "talvir: clean: disk I/O error");
    EXPECT_EQ(failureLine("import", "postgresql://ann:pw@h/a: timeout"),
              "talvir: import: postgresql://ann:***@h/a: timeout");
    // One line: a cause that spans lines keeps its text on the one line.
    EXPECT_EQ(failureLine("query", "near \"x\":\nsyntax error"), "talvir: query: near \"x\": syntax error");
}

} // namespace
} // namespace talvir::common
