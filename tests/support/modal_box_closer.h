// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Watches for modal message boxes while a test runs: records what each one showed and closes
// it with its first button, so a test can check the box and can never hang on one.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace calc::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QPointer<QWidget> parent;
};

class ModalBoxCloser final : public QObject {
public:
    explicit ModalBoxCloser(int intervalMs = 10)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalBoxCloser::poll);
        m_timer.start(intervalMs);
    }

    // Runs once for each box before it is closed, while its modal loop is still running.
    void onEachBox(std::function<void(QMessageBox &)> action) { m_action = std::move(action); }

    const QList<SeenBox> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_closing || !box->isVisible())
            return;
        SeenBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
        seen.modality = box->windowModality();
        seen.parent = box->parentWidget();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        m_seen << seen;
        if (m_action)
            m_action(*box);
        m_closing = box;
        // The application shows its error box again for the next error: once this showing
        // has ended, the next one is a box to close too.
        connect(box, &QDialog::finished, this, &ModalBoxCloser::closed, Qt::UniqueConnection);
        if (!box->buttons().isEmpty())
            box->buttons().constFirst()->click();
        else
            box->reject();
    }

    void closed() { m_closing = nullptr; }

    QTimer m_timer;
    QList<SeenBox> m_seen;
    QPointer<QMessageBox> m_closing;
    std::function<void(QMessageBox &)> m_action;
};

} // namespace calc::test
