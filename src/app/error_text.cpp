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

namespace {

constexpr qsizetype keptEachEnd = 512;

bool needsFullStop(const QString &message)
{
    return !message.isEmpty() && message.back().unicode() > u'.';
}

// The start and the end of a text longer than a box can show, around an ellipsis.
QString shortened(const QString &text)
{
    constexpr QChar ellipsis(0x2026);
    if (text.size() <= 2 * keptEachEnd + 1)
        return text;
    // Never cut a character that takes two UTF-16 units in half.
    qsizetype head = keptEachEnd;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = keptEachEnd;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + ellipsis + text.right(tail);
}

// Invisible break points in every run of more than a few dozen characters without a blank.
QString withBreakPoints(const QString &shown)
{
    constexpr qsizetype longestRun = 40;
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

// A character that would break or hide the lines of the message around it, as a symbol one can
// see: the control pictures for the C0 controls and DEL, the newline symbol for the line and
// paragraph separators, and its code (as "<U+0085>") for a C1 control.
void appendVisible(QString &out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        out += QChar(char16_t(0x2400 + u));
    else if (u == 0x7F)
        out += QChar(0x2421);
    else if (u == 0x85 || u == 0x2028 || u == 0x2029)
        out += QChar(0x2424);
    else if (u >= 0x80 && u < 0xA0)
        out += QStringLiteral("<U+%1>").arg(unsigned(u), 4, 16, QChar(u'0')).toUpper();
    else
        out += c;
}

// The user's text kept apart from the words around it for bidirectional layout. Inside the
// isolate every embedding and override the text opens ends at its close; only the text's own
// isolates could reach past it, so a close without its opening is dropped, and an isolate left
// open is closed before the text's end.
QString isolated(const QString &text)
{
    constexpr char16_t firstStrongIsolate = 0x2068;
    constexpr char16_t popDirectionalIsolate = 0x2069;
    QString out;
    out.reserve(text.size() + 2);
    out += QChar(firstStrongIsolate);
    qsizetype open = 0;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x2066: // left-to-right isolate
        case 0x2067: // right-to-left isolate
        case firstStrongIsolate:
            ++open;
            break;
        case popDirectionalIsolate:
            if (open == 0)
                continue;
            --open;
            break;
        default:
            break;
        }
        appendVisible(out, c);
    }
    out += QString(open + 1, QChar(popDirectionalIsolate));
    return out;
}

QString fromUtf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

QString withFullStop(const QString &message)
{
    return needsFullStop(message) ? message + u'.' : message;
}

QString boxText(const QString &text)
{
    return withBreakPoints(shortened(text));
}

QString boxText(const Exception &error)
{
    const std::string_view message = error.message();
    const Quoted quoted = error.quoted();
    if (quoted.size == 0 || quoted.offset + quoted.size > message.size())
        return boxText(withFullStop(fromUtf8(message)));

    const QString before = fromUtf8(message.substr(0, quoted.offset));
    const QString text = fromUtf8(message.substr(quoted.offset, quoted.size));
    QString after = fromUtf8(message.substr(quoted.offset + quoted.size));
    if (after.isEmpty() ? needsFullStop(text) : needsFullStop(after))
        after += u'.';
    return withBreakPoints(before + isolated(shortened(text)) + after);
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
