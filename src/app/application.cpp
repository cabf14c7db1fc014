// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"

#include "app/error_text.h"
#include "app/show_command.h"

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

void showCriticalBox(QWidget *over, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, over);
    // Whatever the user typed is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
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
    box.setWindowModality(Qt::ApplicationModal);
    // The icon's small sizes, not the main window's whole set: the large ones would hold back
    // the box's first frame, and follow it (see startToolkit).
    box.setWindowIcon(QApplication::windowIcon());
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
    QWidget *over = QApplication::activeWindow();
    if (!over)
        over = m_form.get();

    showCriticalBox(over, m_title, boxText(error));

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
    showCriticalBox(nullptr, QStringLiteral("Application Error"), boxText(text));
}

} // namespace calc
