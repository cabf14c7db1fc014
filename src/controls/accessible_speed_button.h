// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader sees of a speed button: a push button named by its caption, described
// by its accessible description, pressed by its one action, and with its command's keys as
// that action's key bindings (in the mnemonic;sequence;accelerator form screen readers read),
// which the toolkit's own button would take from an underlined letter the caption does not have.

#include <QAccessibleWidget>

namespace calc {

class SpeedButton;

class AccessibleSpeedButton final : public QAccessibleWidget {
public:
    explicit AccessibleSpeedButton(SpeedButton *button);

    static QAccessibleInterface *create(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    SpeedButton *button() const;
};

} // namespace calc
