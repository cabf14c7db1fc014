// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Debian package as a clean system would get it: built by dpkg-buildpackage (the package_build
// test), unpacked with `dpkg -x` into an empty directory, and its binary run from there on this
// test's own X display.

#include "tool_run.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using calc::test::runTool;
using namespace Qt::StringLiterals;

namespace {

const QString windowCaption = u"  CALCOLATRICE"_s;

QString field(const QString &deb, const QString &name)
{
    const auto run = runTool(u"dpkg-deb"_s, { u"--field"_s, deb, name });
    return run.succeeded() ? QString::fromUtf8(run.out).trimmed() : QString();
}

// The main window's id as xdotool gives it, or empty while it is not mapped yet.
QString findMainWindow()
{
    const auto run = runTool(u"xdotool"_s,
        { u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^"_s + windowCaption + u"$"_s });
    return run.succeeded() ? QString::fromUtf8(run.out).section(u'\n', 0, 0).trimmed() : QString();
}

// _NET_WM_ICON of a window: for each size, width, height, then one ARGB value per pixel.
QList<quint32> windowIconProperty(const QString &window)
{
    // xprop reads at most 250000 bytes of a property unless told otherwise; all sizes are more.
    const auto run = runTool(u"xprop"_s,
        { u"-len"_s, u"4000000"_s, u"-id"_s, window, u"-notype"_s, u"32c"_s, u"_NET_WM_ICON"_s });
    const QString text = QString::fromUtf8(run.out);
    QList<quint32> values;
    if (!run.succeeded() || !text.contains(u'='))
        return values;
    for (const QString &item : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        values << item.trimmed().toUInt();
    return values;
}

} // namespace

class PackageDebTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void controlNamesThePackage_data();
    void controlNamesThePackage();
    void dependsNameWhatQtLoadsAtRunTime_data();
    void dependsNameWhatQtLoadsAtRunTime();
    void dependsAreMetByDebianPackages();
    void recommendsWhatTheProgramWorksWithout_data();
    void recommendsWhatTheProgramWorksWithout();
    void packageIsCompressedWithXz();
    void installedSizeIsWhatTheFilesTake();
    void packageHoldsTheProgramAndItsDesktopFiles();
    void binaryCarriesNoLibrarySearchPath();
    void manualPageSpeaksTheReadersLanguage_data();
    void manualPageSpeaksTheReadersLanguage();

    void extractedProgramShowsItsIcon();
    void extractedProgramEndsWithStatusZeroWhenClosed();

private:
    // Starts the unpacked binary on our display and waits for its window; empty on failure.
    QString startExtractedProgram(QProcess &program);

    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;
};

void PackageDebTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run this test through scripts/test-desktop");
    QVERIFY(m_work.isValid());

    QFile debPath(QStringLiteral(CALC_DEB_PATH_FILE));
    QVERIFY2(debPath.open(QIODevice::ReadOnly | QIODevice::Text), "run package_build first");
    m_deb = QString::fromUtf8(debPath.readAll()).trimmed();
    QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(m_deb));

    m_root = m_work.filePath(u"root"_s);
    const auto extract = runTool(u"dpkg"_s, { u"-x"_s, m_deb, m_root });
    QVERIFY2(extract.succeeded(), extract.report());
}

void PackageDebTest::controlNamesThePackage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const auto arch = runTool(u"dpkg"_s, { u"--print-architecture"_s });
    QTest::newRow("package") << u"Package"_s << u"calcolatrice"_s;
    QTest::newRow("version") << u"Version"_s << QStringLiteral(CALC_VERSION);
    QTest::newRow("architecture") << u"Architecture"_s << QString::fromUtf8(arch.out).trimmed();
    QTest::newRow("section") << u"Section"_s << u"math"_s;
}

void PackageDebTest::controlNamesThePackage()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(field(m_deb, name), value);
}

void PackageDebTest::dependsNameWhatQtLoadsAtRunTime_data()
{
    QTest::addColumn<QString>("package");
    QTest::newRow("widgets library") << u"libqt6widgets6"_s;
    // Neither shows in the binary's linked libraries: Qt loads the X11 plugin by name, and
    // fontconfig finds the stand-in for the design font.
    QTest::newRow("X11 platform plugin") << u"qt6-qpa-plugins"_s;
    QTest::newRow("stand-in font") << u"fonts-comic-neue"_s;
}

void PackageDebTest::dependsNameWhatQtLoadsAtRunTime()
{
    QFETCH(QString, package);
    QStringList names;
    for (const QString &item : field(m_deb, u"Depends"_s).split(u',', Qt::SkipEmptyParts))
        names << item.trimmed().section(u' ', 0, 0);
    QVERIFY2(names.contains(package), qPrintable(names.join(u", "_s)));
}

void PackageDebTest::dependsAreMetByDebianPackages()
{
    // Everything here was installed from Debian by scripts/install-deps, so what this machine
    // satisfies, a Debian system can install.
    const QString depends = field(m_deb, u"Depends"_s);
    QVERIFY(!depends.isEmpty());
    const auto check = runTool(u"dpkg-checkbuilddeps"_s, { u"-d"_s, depends, u"/dev/null"_s });
    QVERIFY2(check.succeeded(), check.report());
}

void PackageDebTest::recommendsWhatTheProgramWorksWithout_data()
{
    QTest::addColumn<QString>("package");
    // Without it the toolkit's own texts (the fields' context menu) are English.
    QTest::newRow("Qt's Italian texts") << u"qt6-translations-l10n"_s;
    // Without it Qt runs through Xwayland on a Wayland session.
    QTest::newRow("Wayland platform plugin") << u"qt6-wayland"_s;
}

void PackageDebTest::recommendsWhatTheProgramWorksWithout()
{
    QFETCH(QString, package);
    const auto names = [&](const QString &fieldName) {
        QStringList found;
        for (const QString &item : field(m_deb, fieldName).split(u',', Qt::SkipEmptyParts))
            found << item.trimmed().section(u' ', 0, 0);
        return found;
    };
    QVERIFY2(names(u"Recommends"_s).contains(package), qPrintable(field(m_deb, u"Recommends"_s)));
    QVERIFY2(!names(u"Depends"_s).contains(package), qPrintable(field(m_deb, u"Depends"_s)));
}

void PackageDebTest::packageIsCompressedWithXz()
{
    const auto members = runTool(u"ar"_s, { u"t"_s, m_deb });
    QVERIFY2(members.succeeded(), members.report());
    QCOMPARE(QString::fromUtf8(members.out).split(u'\n', Qt::SkipEmptyParts),
        (QStringList { u"debian-binary"_s, u"control.tar.xz"_s, u"data.tar.xz"_s }));
}

void PackageDebTest::installedSizeIsWhatTheFilesTake()
{
    // As dpkg counts it: each file's size in KiB, rounded up, and 1 KiB for each directory.
    qint64 kib = 1; // the root
    QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        kib += entry.isFile() && !entry.isSymLink() ? (entry.size() + 1023) / 1024 : 1;
    }
    const qint64 declared = field(m_deb, u"Installed-Size"_s).toLongLong();
    // dpkg-gencontrol counts the package's control directory as well.
    QVERIFY2(declared == kib || declared == kib + 1,
        qPrintable(u"Installed-Size %1, the files take %2 KiB"_s.arg(declared).arg(kib)));
}

void PackageDebTest::packageHoldsTheProgramAndItsDesktopFiles()
{
    QStringList files;
    QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_root).relativeFilePath(it.next());
    files.sort();
    const QStringList expected {
        u"usr/bin/calcolatrice"_s,
        u"usr/share/applications/calcolatrice.desktop"_s,
        u"usr/share/doc/calcolatrice/changelog.gz"_s,
        u"usr/share/doc/calcolatrice/copyright"_s,
        u"usr/share/icons/hicolor/128x128/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/16x16/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/24x24/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/256x256/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/32x32/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/48x48/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/64x64/apps/calcolatrice.png"_s,
        u"usr/share/icons/hicolor/scalable/apps/calcolatrice.svg"_s,
        u"usr/share/man/it/man1/calcolatrice.1.gz"_s,
        u"usr/share/man/man1/calcolatrice.1.gz"_s,
        u"usr/share/metainfo/" CALC_APPSTREAM_ID ".metainfo.xml"_s,
    };
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(m_root + u"/usr/bin/calcolatrice"_s).isExecutable());
}

void PackageDebTest::binaryCarriesNoLibrarySearchPath()
{
    const auto run = runTool(u"readelf"_s, { u"--dynamic"_s, m_root + u"/usr/bin/calcolatrice"_s });
    QVERIFY2(run.succeeded(), run.report());
    QVERIFY2(!run.out.contains("RUNPATH") && !run.out.contains("RPATH"), run.out);
}

void PackageDebTest::manualPageSpeaksTheReadersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << u"C.UTF-8"_s << u"DESCRIPTION"_s;
    QTest::newRow("English, by default") << u"de_DE.UTF-8"_s << u"DESCRIPTION"_s;
    QTest::newRow("Italian") << u"it_IT.UTF-8"_s << u"DESCRIZIONE"_s;
}

void PackageDebTest::manualPageSpeaksTheReadersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, heading);
    // As `man calcolatrice` finds it once installed: the packaged tree is the only manual.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"MANPATH"_s, m_root + u"/usr/share/man"_s);
    environment.insert(u"LC_ALL"_s, locale);
    environment.insert(u"MANWIDTH"_s, u"80"_s);
    environment.remove(u"MAN_KEEP_FORMATTING"_s);
    const auto man = runTool(u"man"_s, { u"calcolatrice"_s }, 60'000, environment);
    QVERIFY2(man.succeeded(), man.report());
    QVERIFY2(man.out.contains(heading.toUtf8()), man.out.left(400));
}

QString PackageDebTest::startExtractedProgram(QProcess &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    program.setProcessEnvironment(environment);
    // Started from outside the build tree, so nothing there can stand in for the package.
    program.setWorkingDirectory(m_work.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_root + u"/usr/bin/calcolatrice"_s, {});
    if (!program.waitForStarted(10'000))
        return {};
    QString window;
    const bool ended = QTest::qWaitFor(
        [&] {
            window = findMainWindow();
            return !window.isEmpty() || program.state() == QProcess::NotRunning;
        },
        30'000);
    return ended ? window : QString();
}

void PackageDebTest::extractedProgramShowsItsIcon()
{
    QProcess program;
    const QString window = startExtractedProgram(program);
    QVERIFY2(!window.isEmpty(), "the unpacked program showed no window");

    // The property holds every size, one after another; each must be the installed picture.
    // The large sizes follow the window's map by a turn of its event loop.
    QList<quint32> property;
    QTRY_VERIFY_WITH_TIMEOUT((property = windowIconProperty(window)).size() > 256 * 256, 20'000);
    QList<int> sizes;
    for (qsizetype at = 0; at + 2 <= property.size();) {
        const int width = int(property[at]);
        const int height = int(property[at + 1]);
        at += 2;
        QVERIFY2(width == height && at + width * height <= property.size(),
            qPrintable(
                u"an icon of %1 by %2 at %3 of %4 values"_s.arg(width).arg(height).arg(at).arg(
                    property.size())));
        const QString installed
            = m_root + u"/usr/share/icons/hicolor/%1x%1/apps/calcolatrice.png"_s.arg(width);
        const QImage icon = QImage(installed).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(icon.width() == width, qPrintable(installed));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, ++at) {
                if (property[at] != icon.pixel(x, y))
                    QFAIL(qPrintable(u"%1 px, pixel (%2, %3) differs"_s.arg(width).arg(x).arg(y)));
            }
        }
        sizes << width;
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int> { 16, 24, 32, 48, 64, 128, 256 }));

    program.kill();
    program.waitForFinished(10'000);
}

void PackageDebTest::extractedProgramEndsWithStatusZeroWhenClosed()
{
    QProcess program;
    const QString window = startExtractedProgram(program);
    QVERIFY2(!window.isEmpty(), "the unpacked program showed no window");

    // The window manager's close, as the title bar's close box gives it.
    const auto close = runTool(u"wmctrl"_s, { u"-i"_s, u"-c"_s, window });
    QVERIFY2(close.succeeded(), close.report());
    QVERIFY2(program.waitForFinished(20'000), "the program did not end after its window closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(PackageDebTest)
#include "tst_package_deb.moc"
