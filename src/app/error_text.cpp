// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/error_text.h"

#include <QFileInfo>

namespace calc {

QString applicationTitleFor(const QString &executablePath)
{
    QString title = QFileInfo(executablePath).fileName();
    const qsizetype stop = title.indexOf(u'.');
    if (stop >= 0)
        title.truncate(stop);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QString withFullStop(const QString &message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

QString boxText(const QString &text)
{
    constexpr qsizetype keptEachEnd = 512;
    constexpr qsizetype longestRun = 40;
    constexpr QChar ellipsis(0x2026);
    constexpr QChar breakPoint(0x200B); // zero width space

    QString shown = text;
    if (text.size() > 2 * keptEachEnd + 1) {
        // Never cut a character that takes two UTF-16 units in half.
        qsizetype head = keptEachEnd;
        if (text.at(head - 1).isHighSurrogate())
            --head;
        qsizetype tail = keptEachEnd;
        if (text.at(text.size() - tail).isLowSurrogate())
            --tail;
        shown = text.left(head) + ellipsis + text.right(tail);
    }
    QString laidOut;
    laidOut.reserve(shown.size() + shown.size() / longestRun + 1);
    qsizetype run = 0;
    for (const QChar c : shown) {
        if (!c.isLowSurrogate()) {
            run = c.isSpace() ? 0 : run + 1;
            if (run > longestRun) {
                laidOut += breakPoint;
                run = 1;
            }
        }
        laidOut += c;
    }
    return laidOut;
}

QString startupFailureText(const QString &kindName, const QString &moduleName,
    std::uintptr_t offset, const QString &message)
{
    const QString address = QString::number(quint64(offset), 16).toUpper().rightJustified(8, u'0');
    const bool needsStop = !message.isEmpty() && !message.endsWith(u'.');
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(kindName, moduleName, address, message, needsStop ? QStringLiteral(".") : QString());
}

} // namespace calc
