// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop entry, the icon and the AppStream metadata as files, and as `cmake --install`
// lays them out under a prefix.

#include "tool_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using calc::test::runTool;

namespace {

const QString packagingDir = QStringLiteral(CALC_PACKAGING_DIR);
const QString desktopFile = packagingDir + QStringLiteral("/calcolatrice.desktop");
const QString iconFile = packagingDir + QStringLiteral("/calcolatrice.png");
const QString metainfoFile = packagingDir + QStringLiteral("/" CALC_APPSTREAM_ID ".metainfo.xml");
const QStringList manualPages { packagingDir + QStringLiteral("/man/calcolatrice.1"),
    packagingDir + QStringLiteral("/man/calcolatrice.it.1") };

// man as a reader's terminal would run it, but writing plain text to a pipe.
QProcessEnvironment manEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
    return environment;
}

// The keys of the [Desktop Entry] group, untranslated ones only.
QMap<QString, QString> readDesktopEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || line.startsWith(u'#') || equals < 0)
            continue;
        keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The text of each element of the metainfo file named in `names`, attributes aside.
QMap<QString, QString> readMetainfo(const QString &path, const QStringList &names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QMap<QString, QString> found;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && names.contains(xml.name().toString()))
            found.insert(xml.name().toString(), xml.readElementText());
    }
    return found;
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class PackageFilesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void desktopEntryValidates();
    void desktopEntryNamesTheProgram_data();
    void desktopEntryNamesTheProgram();
    void desktopEntryIsInUtilityAndCalculator();
    void metainfoValidates();

    void manualPageRendersWithoutWarnings_data();
    void manualPageRendersWithoutWarnings();
    void manualPageTellsWhatTheProgramReadsAndAccepts_data();
    void manualPageTellsWhatTheProgramReadsAndAccepts();

    void iconIsThirtyTwoSquareInSixteenColours();
    void iconIsTheOneItsScriptDraws();

    void installLaysOutExactlyTheseFiles();
    void installedFilesNameEachOther();
    void installedTreeValidates();

private:
    QTemporaryDir m_prefix;
};

void PackageFilesTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const auto install = runTool(QStringLiteral(CALC_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(CALC_BUILD_DIR), QStringLiteral("--prefix"),
            m_prefix.path() });
    QVERIFY2(install.succeeded(), install.report());
}

void PackageFilesTest::desktopEntryValidates()
{
    const auto run = runTool(QStringLiteral("desktop-file-validate"), { desktopFile });
    // It exits 0 on warnings and hints too; those are printed, and we want none.
    QVERIFY2(run.succeeded() && run.out.isEmpty() && run.err.isEmpty(), run.report());
}

void PackageFilesTest::desktopEntryNamesTheProgram_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("type") << u"Type"_qs << u"Application"_qs;
    QTest::newRow("name") << u"Name"_qs << u"Calcolatrice"_qs;
    QTest::newRow("exec") << u"Exec"_qs << u"calcolatrice"_qs;
    QTest::newRow("icon") << u"Icon"_qs << u"calcolatrice"_qs;
    QTest::newRow("no terminal") << u"Terminal"_qs << u"false"_qs;
}

void PackageFilesTest::desktopEntryNamesTheProgram()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto entry = readDesktopEntry(desktopFile);
    QVERIFY2(entry.contains(key), qPrintable(key));
    QCOMPARE(entry.value(key), value);
}

void PackageFilesTest::desktopEntryIsInUtilityAndCalculator()
{
    const QStringList categories
        = readDesktopEntry(desktopFile).value(u"Categories"_qs).split(u';', Qt::SkipEmptyParts);
    QVERIFY2(categories.contains(u"Utility"_qs), qPrintable(categories.join(u' ')));
    QVERIFY2(categories.contains(u"Calculator"_qs), qPrintable(categories.join(u' ')));
}

void PackageFilesTest::metainfoValidates()
{
    const auto run = runTool(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile });
    QVERIFY2(run.succeeded(), run.report());
}

void PackageFilesTest::manualPageRendersWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << manualPages[0];
    QTest::newRow("Italian") << manualPages[1];
}

void PackageFilesTest::manualPageRendersWithoutWarnings()
{
    QFETCH(QString, page);
    // groff with every warning on, as the page's writer checks it...
    const auto groff = runTool(u"groff"_qs, { u"-ww"_qs, u"-z"_qs, u"-man"_qs, page });
    QVERIFY2(groff.succeeded() && groff.out.isEmpty() && groff.err.isEmpty(), groff.report());
    // ...and man, as a reader gets it, with its own warnings on.
    const auto man
        = runTool(u"man"_qs, { u"--warnings"_qs, u"-l"_qs, page }, 60'000, manEnvironment());
    QVERIFY2(man.succeeded() && !man.out.isEmpty() && man.err.isEmpty(), man.report());
}

void PackageFilesTest::manualPageTellsWhatTheProgramReadsAndAccepts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    // Names that are the same in both languages: the keys, the environment, the numbers.
    const QStringList texts { u"Alt+A"_qs, u"Alt+S"_qs, u"Alt+M"_qs, u"Alt+D"_qs, u"Alt+C"_qs,
        u"Alt+E"_qs, u"Ctrl+Q"_qs, u"Tab"_qs, u"LC_ALL"_qs, u"LC_TIME"_qs, u"LANG"_qs, u"TZ"_qs,
        u"-2147483648"_qs, u"2147483647"_qs, u"$1A"_qs, u"0x"_qs, u"Addiz"_qs, u"Esci"_qs };
    for (const QString &page : manualPages) {
        for (const QString &text : texts) {
            QTest::addRow("%s: %s", qPrintable(QFileInfo(page).fileName()), qPrintable(text))
                << page << text;
        }
    }
}

void PackageFilesTest::manualPageTellsWhatTheProgramReadsAndAccepts()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    const auto man = runTool(u"man"_qs, { u"-l"_qs, page }, 60'000, manEnvironment());
    QVERIFY2(man.succeeded(), man.report());
    QVERIFY2(QString::fromUtf8(man.out).contains(text), man.out);
}

void PackageFilesTest::iconIsThirtyTwoSquareInSixteenColours()
{
    const QImage icon(iconFile);
    QVERIFY2(!icon.isNull(), qPrintable(iconFile));
    QCOMPARE(icon.size(), QSize(32, 32));

    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            colours.insert(qAlpha(pixel) == 0 ? 0 : pixel); // all transparency is one colour
        }
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // A blank or one-colour picture would pass the count; the drawing uses most of the palette.
    QVERIFY2(colours.size() >= 8, qPrintable(QString::number(colours.size())));
}

void PackageFilesTest::iconIsTheOneItsScriptDraws()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString drawn = dir.filePath(u"drawn.png"_qs);
    const auto run = runTool(
        QStringLiteral("/usr/bin/python3"), { packagingDir + QStringLiteral("/make-icon"), drawn });
    QVERIFY2(run.succeeded(), run.report());
    // Pixels, not bytes: another zlib may compress the same picture differently.
    QCOMPARE(QImage(drawn).convertToFormat(QImage::Format_ARGB32),
        QImage(iconFile).convertToFormat(QImage::Format_ARGB32));
}

void PackageFilesTest::installLaysOutExactlyTheseFiles()
{
    const QStringList expected {
        u"bin/calcolatrice"_qs,
        u"share/applications/calcolatrice.desktop"_qs,
        u"share/doc/calcolatrice/changelog.gz"_qs,
        u"share/doc/calcolatrice/copyright"_qs,
        u"share/icons/hicolor/32x32/apps/calcolatrice.png"_qs,
        u"share/man/it/man1/calcolatrice.1.gz"_qs,
        u"share/man/man1/calcolatrice.1.gz"_qs,
        u"share/metainfo/" CALC_APPSTREAM_ID ".metainfo.xml"_qs,
    };
    QCOMPARE(filesUnder(m_prefix.path()), expected);
    QVERIFY(QFileInfo(m_prefix.filePath(u"bin/calcolatrice"_qs)).isExecutable());
}

void PackageFilesTest::installedFilesNameEachOther()
{
    const QDir prefix(m_prefix.path());
    const auto entry
        = readDesktopEntry(prefix.filePath(u"share/applications/calcolatrice.desktop"_qs));
    QVERIFY(QFileInfo(prefix.filePath(u"bin/"_qs + entry.value(u"Exec"_qs))).isExecutable());
    QVERIFY(QFileInfo::exists(prefix.filePath(
        u"share/icons/hicolor/32x32/apps/"_qs + entry.value(u"Icon"_qs) + u".png"_qs)));

    const auto meta
        = readMetainfo(prefix.filePath(u"share/metainfo/" CALC_APPSTREAM_ID ".metainfo.xml"_qs),
            { u"id"_qs, u"launchable"_qs, u"binary"_qs });
    QCOMPARE(meta.value(u"id"_qs), QStringLiteral(CALC_APPSTREAM_ID));
    QVERIFY(QFileInfo::exists(
        prefix.filePath(u"share/applications/"_qs + meta.value(u"launchable"_qs))));
    QCOMPARE(meta.value(u"binary"_qs), entry.value(u"Exec"_qs));
}

void PackageFilesTest::installedTreeValidates()
{
    // Checks the metainfo against the tree around it: the entry it launches, its location.
    const auto run = runTool(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_prefix.path() });
    QVERIFY2(run.succeeded(), run.report());
}

QTEST_GUILESS_MAIN(PackageFilesTest)
#include "tst_package_files.moc"
