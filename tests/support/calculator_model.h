// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the calculator must show, worked out on its own: the window's texts and the few things
// it keeps between commands, with the rules for the fields and the operations taken from the
// reference model that the fuzzer checks the conversion against.

#include "support/reference_model.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace calc::test {

// The number a field's text stands for, read as the conversion reads it: in UTF-8.
inline std::optional<std::int64_t> readField(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return readField(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// A field's text as the error box shows it: each control character as its picture (U+2400 on).
inline QString shownInBox(const QString &fieldText)
{
    QString shown;
    for (const QChar c : fieldText) {
        if (c.unicode() < 0x20)
            shown += QChar(char16_t(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7F)
            shown += QChar(0x2421);
        else
            shown += c;
    }
    return shown;
}

// What the error box shows for a field's text that is not a number, before any shortening.
inline QString notAnInteger(const QString &fieldText)
{
    // The text as the conversion read it: in UTF-8, where a lone surrogate cannot be.
    const QByteArray utf8 = shownInBox(QString::fromUtf8(fieldText.toUtf8())).toUtf8();
    return QString::fromStdString(boxMessage(
        notAnIntegerMessage(std::string_view(utf8.constData(), std::size_t(utf8.size())))));
}

class CalculatorModel {
public:
    // The window's texts and sign as the user sees them.
    QString first;
    QString second;
    QString result;
    bool signVisible = false;
    QString sign;
    // The values the commands keep.
    std::int64_t firstNumber = 0;
    std::int64_t secondNumber = 0;
    QString operatorSign;

    // Runs the command of the operator '+', '-', 'X' or ':'; gives the error box's text, or an
    // empty text when the command completes.
    QString runOperator(QChar op)
    {
        const std::optional<std::int64_t> a = readField(first);
        if (!a)
            return notAnInteger(first);
        firstNumber = *a;
        const std::optional<std::int64_t> b = readField(second);
        if (!b)
            return notAnInteger(second);
        secondNumber = *b;

        const Outcome outcome = operate(char(op.unicode()), *a, *b);
        if (!outcome.value)
            return QString::fromStdString(boxMessage(outcome.message));
        result = QString::number(*outcome.value);
        operatorSign = QString(op);
        sign = operatorSign;
        signVisible = true;
        return {};
    }

    void clear()
    {
        first.clear();
        second.clear();
        result.clear();
    }
};

} // namespace calc::test
