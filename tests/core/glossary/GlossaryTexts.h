#pragma once

#include <QString>

// The items the glossary kill test and its child save: titles and texts of a few KB, several
// lines, some of them with letters beyond Windows-1252.
namespace glossarykill {

inline QString oldTitle(int i)
{
    return QStringLiteral("Item%1").arg(i, 2, 10, QLatin1Char('0'));
}

inline QString newTitle(int i)
{
    return QStringLiteral("New%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The text of item `i`: its old one, or the one the child writes (`changed`).
inline QString itemText(int i, bool changed)
{
    QString text;
    for (int line = 0; line < 40 + i % 20; ++line) {
        if (line > 0)
            text += u'\n';
        text += QStringLiteral("<P>item %1, line %2, %3</P>")
                    .arg(i)
                    .arg(line)
                    .arg(changed ? (i % 4 ? QStringLiteral("new \u00e9t\u00e9")
                                          : QStringLiteral("new \u0141\u00f3d\u017a"))
                                 : QStringLiteral("old text"));
    }
    return text;
}

} // namespace glossarykill
