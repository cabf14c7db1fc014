// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application object: the title, the main window and the one place where failures reach
// the user. Every handler runs through it as the event guard; an error that escapes a handler
// is shown in a modal error box and the program goes on.

#include "controls/event_guard.h"
#include "ui/tform1.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace calc {

struct RunOptions {
    FormServices services;
    std::optional<int> showCommand = std::nullopt;
};

class Application final : public EventGuard {
public:
    Application();
    ~Application() override;

    // Creates and shows the main window and runs the event loop until it closes; returns the
    // exit status: 0 after the window has closed, 1 when the window could not be created.
    int run(const RunOptions &options = {});

    // Creates the main window without showing it; a failure is reported as a failed start-up
    // and gives false.
    bool createMainForm(const FormServices &services = {});

    const QString &title() const { return m_title; }
    TForm1 *mainForm() const { return m_form.get(); }

    void HandleException(const Exception &error) override;
    void ShowException(const Exception &error);

private:
    void showStartupFailure(const Exception &error) const;

    QString m_title;
    std::unique_ptr<TForm1> m_form;
    // The error box kept over the main window, a child of it (see ShowException).
    QPointer<QMessageBox> m_errorBox;

    Q_DISABLE_COPY_MOVE(Application)
};

} // namespace calc
