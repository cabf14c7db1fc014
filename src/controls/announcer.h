// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Tells screen readers of a change away from the focus, such as a new result while the focus
// stays in the field being typed in. Orca presents a text change only in the focused control,
// and the toolkit has no announcement of its own here, but a notification that appears is
// spoken wherever it is: this is such a notification, which nobody sees.

#include <QAccessibleObject>
#include <QObject>
#include <QString>

class QWidget;

namespace calc {

class Announcer final : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;

    Q_DISABLE_COPY_MOVE(Announcer)
};

class AccessibleAnnouncer final : public QAccessibleObject {
public:
    explicit AccessibleAnnouncer(Announcer *announcer);

    static QAccessibleInterface *create(const QString &className, QObject *object);

    QAccessibleInterface *parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

} // namespace calc
