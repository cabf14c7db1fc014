// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"

#include "app/error_text.h"
#include "app/show_command.h"
#include "app/start_up.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <dlfcn.h>

namespace calc {

namespace {

// The error's address as an offset into the module that holds it.
std::uintptr_t moduleOffset(const void *address)
{
    Dl_info info {};
    if (address && dladdr(address, &info) != 0 && info.dli_fbase)
        return std::uintptr_t(address) - std::uintptr_t(info.dli_fbase);
    return std::uintptr_t(address);
}

// An error box not yet filled in: the stop icon, one OK button, the text always plain.
std::unique_ptr<QMessageBox> newCriticalBox(QWidget *over)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, over);
    // Whatever the user typed is shown as it stands, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

// Shows the box with its caption and text until the user dismisses it.
void showCriticalBox(QMessageBox &box, const QString &title, const QString &text)
{
    box.setWindowTitle(title);
    box.setText(text);
    // Screen readers read the message without the invisible break points that only let it
    // wrap: a synthesizer makes a pause of each, in the middle of a number.
    QString spoken = text;
    spoken.remove(breakPoint);
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() == text)
            label->setAccessibleName(spoken);
    }
    // The message is the box's description too: the style makes its label selectable, so
    // focusable, and newer screen readers (Orca 51) read no focusable label of an alert that
    // appears, only its title and description.
    box.setAccessibleDescription(spoken);
    // The title bar's sizes of the icon only: the box is a dialog over the main window, which
    // no task bar shows, and the larger sizes, sent twice as its window is made, held back its
    // first frame; all of them follow that frame (see startToolkit). Again for a kept box,
    // which got them after its last first frame: Qt closes a dismissed dialog's window, so the
    // window is made anew each time the box is shown.
    box.setWindowIcon(iconOfSizes({ 16, 24, 32 }));
    // A box shown before opens on its button again, wherever the user left the focus in it.
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setFocus();
    box.exec();
}

} // namespace

Application::Application()
    : m_title(applicationTitleFor(QCoreApplication::applicationFilePath()))
{
    installAccessibleFactories();
}

Application::~Application() = default;

bool Application::createMainForm(const FormServices &services)
{
    try {
        m_form = std::make_unique<TForm1>(*this, services);
    } catch (const Exception &error) {
        showStartupFailure(error);
        return false;
    } catch (const std::exception &error) {
        showStartupFailure(StandardError(error.what()));
        return false;
    }
    QObject::connect(
        m_form.get(), &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

int Application::run(const RunOptions &options)
{
    if (!createMainForm(options.services))
        return 1;
    showMainWindow(*m_form, showStateFor(options.showCommand));
    const int status = QApplication::exec();
    m_form.reset();
    return status;
}

void Application::HandleException(const Exception &error)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowException(error);
}

void Application::ShowException(const Exception &error)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // A window's activation can be reported after it has closed (a box dismissed at once,
    // on a busy machine): a hidden window is no window to show the box over.
    QWidget *over = QApplication::activeWindow();
    if (!over || !over->isVisible())
        over = m_form.get();

    // The box over the main window is made at the first error and kept, hidden, for the next
    // ones: making its widgets and its window anew held back each box's first frame
    // ("latency: Alt+A on "5a" to the error box"). A box over another window, or an error
    // while the kept one is open, gets a box of its own.
    std::unique_ptr<QMessageBox> own;
    QMessageBox *box = m_errorBox;
    if (!box || box->parentWidget() != over || box->isVisible()) {
        own = newCriticalBox(over);
        box = own.get();
        if (!m_errorBox && over == m_form.get())
            m_errorBox = own.release();
    }
    showCriticalBox(*box, m_title, boxText(error));

    if (focus) {
        focus->activateWindow();
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void Application::showStartupFailure(const Exception &error) const
{
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString text = startupFailureText(
        QString::fromUtf8(error.kindName().data(), qsizetype(error.kindName().size())), module,
        moduleOffset(error.address()), QString::fromStdString(error.message()));
    showCriticalBox(*newCriticalBox(nullptr), QStringLiteral("Application Error"), boxText(text));
}

} // namespace calc
