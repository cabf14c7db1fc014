// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The label: sizes itself to its text in its own font, also when that font comes from its
// parent, and shows markup as the characters it is made of.

#include "controls/label.h"

#include <QApplication>
#include <QTest>

#include <memory>

using calc::Label;

namespace {

QSize textSize(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return { metrics.horizontalAdvance(text), metrics.height() };
}

} // namespace

class TestLabel final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizesItselfToCaption_data();
    void sizesItselfToCaption();
    void followsFontChanges();
    void showsMarkupAsText();

private:
    std::unique_ptr<QWidget> m_window;
    Label *m_label = nullptr;
};

void TestLabel::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 100);
    m_label = new Label(m_window.get());
    m_label->setGeometry(20, 10, 365, 45);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestLabel::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestLabel::sizesItselfToCaption_data()
{
    QTest::addColumn<QString>("caption");

    QTest::newRow("words") << QStringLiteral("Calcolatrice elementare");
    QTest::newRow("one sign") << QStringLiteral("=");
    QTest::newRow("blanks count") << QStringLiteral("  x  ");
    QTest::newRow("empty") << QString();
}

void TestLabel::sizesItselfToCaption()
{
    QFETCH(QString, caption);

    m_label->setCaption(QStringLiteral("a much longer caption than any of the rows"));
    m_label->setCaption(caption);
    QCOMPARE(m_label->caption(), caption);
    QCOMPARE(m_label->size(), textSize(m_label->font(), caption));
    QCOMPARE(m_label->pos(), QPoint(20, 10)); // it grows and shrinks from its top left corner
    QCOMPARE(m_label->focusPolicy(), Qt::NoFocus);
    QVERIFY(m_label->autoFillBackground());
}

void TestLabel::followsFontChanges()
{
    const QString caption = QStringLiteral("Primo numero");
    m_label->setCaption(caption);

    // A font of its own.
    QFont own = m_label->font();
    own.setPixelSize(35);
    own.setBold(true);
    m_label->setFont(own);
    QCOMPARE(m_label->size(), textSize(own, caption));

    // Back to its parent's, which then changes.
    m_label->setFont(QFont());
    QFont parents = m_window->font();
    parents.setPixelSize(12);
    m_window->setFont(parents);
    QCOMPARE(m_label->font().pixelSize(), 12);
    QCOMPARE(m_label->size(), textSize(parents, caption));
}

void TestLabel::showsMarkupAsText()
{
    const QString markup = QStringLiteral("<b>5</b> &amp; <img src=x>");
    m_label->setCaption(markup);
    QCOMPARE(m_label->textFormat(), Qt::PlainText);
    QCOMPARE(m_label->size(), textSize(m_label->font(), markup));
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
