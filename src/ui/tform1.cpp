// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tform1.h"

#include "arith/int_ops.h"
#include "clock/time_to_str.h"
#include "controls/accessible_caption.h"
#include "controls/accessible_edit.h"
#include "controls/accessible_memo.h"
#include "controls/accessible_speed_button.h"
#include "controls/accessible_text_limit.h"
#include "controls/announcer.h"
#include "controls/classic_style.h"
#include "controls/edit.h"
#include "controls/event_guard.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "controls/speed_button.h"
#include "ui/form_design.h"
#include "ui/placement.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace calc {

namespace {

// The field's text converted, read as the UTF-8 bytes the user's characters make.
Integer convertField(const Edit &field)
{
    const QByteArray text = field.text().toUtf8();
    return StrToInt(std::string_view(text.constData(), size_t(text.size())));
}

// Screen readers announce the calculator as a window, not as an anonymous filler.
class AccessibleForm final : public QAccessibleWidget {
public:
    explicit AccessibleForm(QWidget *form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }

    // The text area holds the focus where its editor does.
    QAccessibleInterface *focusChild() const override
    {
        return AccessibleMemo::standIn(QAccessibleWidget::focusChild());
    }
};

QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (className == QLatin1String(TForm1::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleForm(static_cast<QWidget *>(object));
    return nullptr;
}

// While it lives, the application's font is the given one; the one before comes back after.
// A line edit lays out its empty text in the application's font as it is made, before it gets
// its own: made with the platform's font in place, the window's fields loaded a face the window
// never draws with (a Type 1 face here, the whole font parsed into memory), which cost more
// memory than anything else the window holds and delayed its first frame.
class ApplicationFontWhileBuilding final {
public:
    explicit ApplicationFontWhileBuilding(const QFont &font)
        : m_before(QGuiApplication::font())
    {
        QGuiApplication::setFont(font);
    }
    ~ApplicationFontWhileBuilding() { QGuiApplication::setFont(m_before); }
    Q_DISABLE_COPY_MOVE(ApplicationFontWhileBuilding)

private:
    QFont m_before;
};

// What a row of the design shows on its control: font, background, caption and visibility.
template<typename Control>
void showAsDesigned(Control &control, const ControlDesign &row, const QFont &formFont, int dpiY)
{
    if (row.font.height > 0) {
        QFont own = formFont;
        own.setPixelSize(DesignScale::fontHeight(row.font.height, dpiY));
        control.setFont(own);
    }
    if (row.background.isParents())
        control.setAutoFillBackground(false);
    if constexpr (AlignsCaption<Control>) {
        if (row.alignment)
            control.setCaptionAlignment(row.alignment);
    }
    control.setCaption(row.caption.toString());
    if (!row.visible)
        control.hide();
}

} // namespace

void installAccessibleFactories()
{
    // The toolkit keeps each factory once, however often it is installed.
    QAccessible::installFactory(&AccessibleCaption::create);
    QAccessible::installFactory(&AccessibleEdit::create);
    QAccessible::installFactory(&AccessibleMemo::create);
    QAccessible::installFactory(&AccessibleSpeedButton::create);
    QAccessible::installFactory(&AccessibleAnnouncer::create);
    QAccessible::installFactory(&accessibleForm);
    installAccessibleTextLimit();
}

TForm1::TForm1(EventGuard &guard, const FormServices &services)
    : m_guard(guard)
    , m_services(services)
    , m_formatSettings(buildFormatSettings(services.readLocale()))
{
    buildWindow();
    {
        const ApplicationFontWhileBuilding windowFont(font());
        buildControls();
    }
    // After the controls, whose children of the window come first in the design's order.
    m_announcer = new Announcer(this); // NOLINT(cppcoreguidelines-prefer-member-initializer)
    bindClicks();
    buildTimer();
    m_built = true; // once all is built NOLINT(cppcoreguidelines-prefer-member-initializer)
}

TForm1::~TForm1()
{
    // No tick may reach a window that is being taken apart.
    if (Timer1)
        Timer1->setEnabled(false);
}

void TForm1::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    m_style = ClassicStyle::create();
    if (m_style) {
        m_style->setParent(this);
        setStyle(m_style);
    }
    setWindowTitle(formWindow.caption.toString());

    QFont windowFont(formWindow.fontFamily.toString());
    windowFont.setBold(true);
    windowFont.setPixelSize(DesignScale::fontHeight(formWindow.font.height, logicalDpiY()));
    setFont(windowFont);
    m_scale = DesignScale(QFontMetrics(windowFont).height(), formWindow.designTextHeight);

    formWindow.background.applyTo(*this, QPalette::Window);
    formWindow.font.colour.applyTo(*this, QPalette::WindowText);
    setAutoFillBackground(true);

    // The frame is the window manager's and not known before the window is shown: the
    // design's own stands in for it.
    const QSize frame = formWindow.outerSize - formWindow.clientSize;
    QRect place(formWindow.screenPlace, m_scale.size(formWindow.clientSize) + frame);
    QScreen *screen = QGuiApplication::screenAt(formWindow.screenPlace);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The design place is the screen's own pixels, whatever its density.
        place.moveTopLeft(
            logicalPlace(formWindow.screenPlace, screen->geometry(), screen->devicePixelRatio()));
        place = placeOnScreen(place, screen->availableGeometry());
    }
    move(place.topLeft());
    resize(place.size() - frame);
}

void TForm1::buildControls()
{
    std::vector<std::pair<int, QWidget *>> tabStops;
    for (const ControlDesign &row : formControls) {
        QWidget *parent
            = row.parent ? (this->*row.parent)->clientArea() : static_cast<QWidget *>(this);
        QWidget *built = std::visit(
            [&]<typename Control>(Control *TForm1::*field) -> QWidget * {
                auto *control = new Control(parent);
                this->*field = control;
                control->setObjectName(row.name.toString());
                if (!row.accessibleName.isEmpty())
                    control->setAccessibleName(row.accessibleName.toString());
                if (!row.accessibleDescription.isEmpty())
                    control->setAccessibleDescription(row.accessibleDescription.toString());
                if (m_style)
                    control->setStyle(m_style);
                if constexpr (std::is_same_v<Control, Edit>)
                    control->setGuard(m_guard);
                if constexpr (std::is_same_v<Control, Panel>)
                    control->setStatusBar(row.statusBar);
                control->setGeometry(m_scale.rect(row.place));
                showAsDesigned(*control, row, font(), logicalDpiY());
                return control;
            },
            row.field);
        if (row.tabOrder >= 0 && parent == this && (built->focusPolicy() & Qt::TabFocus))
            tabStops.emplace_back(row.tabOrder, built);
    }

    applyColours();
    std::sort(tabStops.begin(), tabStops.end());
    for (size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        tabStops.front().second->setFocus();
    placeDockedControls();
}

void TForm1::applyColours()
{
    m_coloursQueued = false;
    // In creation order, so that a control whose text is its parent's finds the parent's done.
    for (const ControlDesign &row : formControls) {
        std::visit(
            [&]<typename Control>(Control *TForm1::*field) {
                Colour::applyReadable(*(this->*field), Control::textPaletteRole, row.font.colour,
                    Control::backgroundPaletteRole, row.background);
            },
            row.field);
    }
}

void TForm1::buildTimer()
{
    Timer1 = new Timer(this, m_services.startTimer, m_services.wallClock);
    Timer1->setObjectName(formTimer.name.toString());
    Timer1->setInterval(formTimer.intervalMs);
    Timer1->setEnabled(formTimer.enabled);
    connect(Timer1, &Timer::tick, this, guarded(formTimer.onTimer));
}

void TForm1::bindClicks()
{
    for (const ClickBinding &binding : formClicks) {
        SpeedButton *button = this->*binding.button;
        const std::function<void()> command = [this, run = guarded(binding.handler)] {
            run();
            // The answer is drawn now. Left to the event loop, it would wait until the toolkit
            // had handled the rest of the key's events (its release, the modifier's).
            QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
        };
        connect(button, &QAbstractButton::clicked, this, command);
        // Keys of the window, not of a focused control, so they work from any field. While an
        // error box is open the toolkit lets no key of a window it blocks reach a shortcut.
        QList<QKeySequence> keys;
        for (const QKeyCombination key : binding.keys) {
            if (key.key() == Qt::Key_unknown)
                continue;
            auto *shortcut = new QShortcut(QKeySequence(key), this);
            connect(shortcut, &QShortcut::activated, this, command);
            keys << shortcut->key();
        }
        button->setCommandKeys(binding.command.toString(), keys);
        button->setAccessibleDescription(binding.description.toString());
    }
}

std::function<void()> TForm1::guarded(void (TForm1::*handler)())
{
    return [this, handler] { m_guard.run(handler, this); };
}

void TForm1::placeDockedControls()
{
    for (const ControlDesign &row : formControls) {
        if (!row.dockBottom)
            continue;
        QWidget *control
            = std::visit([this](auto field) -> QWidget * { return this->*field; }, row.field);
        if (!control)
            continue;
        const int height = m_scale.length(row.place.height());
        control->setGeometry(0, this->height() - height, width(), height);
    }
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDockedControls();
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_formatSettings = buildFormatSettings(m_services.readLocale());
    // The toolkit's own texts (the error boxes, menus, tooltips) follow the desktop's font as
    // it changes: once the application has set a font of its own, even the one it had, the
    // toolkit no longer takes the desktop's new one in for it.
    if (event->type() == QEvent::ThemeChange)
        QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // A new colour scheme reaches the window as a change of its palette, which none of our
    // own colours causes (they are the controls'). Once every control has taken it in, make
    // each text readable on it again.
    if (event->type() == QEvent::PaletteChange && m_built && !m_coloursQueued) {
        m_coloursQueued = true;
        QMetaObject::invokeMethod(this, &TForm1::applyColours, Qt::QueuedConnection);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void TForm1::SpeedButton5Click()
{
    close();
}

void TForm1::Timer1Timer()
{
    Panel2->setCaption(QString::fromStdString(TimeToStr(m_services.now(), m_formatSettings)));
}

void TForm1::runOperator(Integer (*operation)(Integer, Integer), const QString &sign)
{
    FirstNumber = convertField(*Edit1);
    SecondNumber = convertField(*edit2);
    Edit3->setText(QString::fromStdString(IntToStr(operation(FirstNumber, SecondNumber))));
    OperatorSign = sign;
    Label5->setVisible(true);
    Label5->setCaption(OperatorSign);
    // The focus stays where the user types, so the new result is told to screen readers.
    m_announcer->announce(QStringLiteral("Risultato: %1").arg(Edit3->text()));
}

void TForm1::SpeedButton3Click()
{
    runOperator(&wrappingAdd, QStringLiteral("+"));
}

void TForm1::SpeedButton4Click()
{
    runOperator(&wrappingSub, QStringLiteral("-"));
}

void TForm1::SpeedButton1Click()
{
    runOperator(&wrappingMul, QStringLiteral("X"));
}

void TForm1::SpeedButton2Click()
{
    runOperator(&truncatingDiv, QStringLiteral(":"));
}

// Bound as the other handlers are, so not const though it changes only the controls.
void TForm1::SpeedButton6Click() // NOLINT(readability-make-member-function-const)
{
    Edit1->clear();
    edit2->clear();
    Edit3->clear();
    // The focus stays where it was, so screen readers are told the fields are empty now.
    m_announcer->announce(QStringLiteral("Campi svuotati"));
}

} // namespace calc
