// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program's text boxes show the line breaks of their texts. The texts mix the breaks freely: the
// parse log starts a report with LF CR and breaks its lines with lone CRs, pasted pages come with CR LF or
// LF alone. A box shows CR LF as one break and every other CR or LF as a break of its own, so LF CR leaves
// an empty line, as the texts were written to look.
//
//   displayText("a\r\nb\rc\n\rd") == "a\nb\nc\n\nd"
#include <QString>

namespace talvir::ui {

inline QString displayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            shown.append(u'\n');
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            shown.append(c);
        }
    }
    return shown;
}

} // namespace talvir::ui
