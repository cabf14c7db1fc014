// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop entry, the icon and the AppStream metadata as files, and as `cmake --install`
// lays them out under a prefix.

#include "tool_run.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using calc::test::runTool;
using namespace Qt::StringLiterals;

namespace {

// Checks the packaging sources in place and then the tree that an install makes of them. The
// helpers below reduce each kind of file to something that can be compared: desktop entries and
// metainfo to maps of strings, pictures to 32-bit pixels, a directory to a sorted list of paths.
// Outside validators run through runTool, and their output counts as well as their exit code. The
// installed tree is made once, before the first test, and the tests that look at it share it,
// while the others read the sources directly.
const QString packagingDir = QStringLiteral(CALC_PACKAGING_DIR);
// Built from packagingDir as the program starts, so these must stay below it: the globals of one
// file are initialised in the order they are written.
const QString desktopFile = packagingDir + QStringLiteral("/calcolatrice.desktop");
const QString iconDir = packagingDir + QStringLiteral("/icons");
// Drives the per-size icon checks. The install list and the table of enlarged icons spell out
// their sizes themselves, so a new size has to be added there too.
const QList<int> iconSizes { 16, 24, 32, 48, 64, 128, 256 };

QString iconFile(int size)
{
    return iconDir + u"/calcolatrice-%1.png"_s.arg(size);
}

// QImage takes two pictures of different formats as unequal, even when they look alike. Both sides
// of a comparison go through here, so a PNG stored with a palette can match one stored in full
// colour.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The picture an SVG of our own kind draws: every `<path fill="#rrggbb" d="Mx yhNv1h-Nz...">`
// a set of one-pixel-high runs on the grid of its viewBox.
QImage rasteriseGridSvg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QImage image;
    // One run: "M3 5h4v1h-4z" starts at column 3 of row 5, goes 4 right, 1 down and 4 back, and so
    // covers the pixels 3 to 6 of that row.
    static const QRegularExpression run(u"M(\\d+) (\\d+)h(\\d+)v1h-(\\d+)z"_s);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"svg") {
            // The third and fourth numbers are the width and height of the grid. A missing viewBox
            // splits into one empty string and is turned away by the count.
            const QStringList box = attributes.value(u"viewBox"_s).toString().split(u' ');
            if (box.size() != 4)
                return {};
            image = QImage(box[2].toInt(), box[3].toInt(), QImage::Format_ARGB32);
            // A new QImage holds whatever was in its memory; the squares that no run covers must
            // be clear for the comparison to mean anything.
            image.fill(Qt::transparent);
        } else if (xml.name() == u"path" && !image.isNull()) {
            const QRgb colour = QColor::fromString(attributes.value(u"fill"_s)).rgba();
            QString rest = attributes.value(u"d"_s).toString();
            // Each turn matches against what is left and cuts the run off the front, so the path
            // is used up from left to right.
            for (auto match = run.match(rest); match.hasMatch(); match = run.match(rest)) {
                // The pattern is not anchored, so a match further on means that something unknown
                // stands before it. The way out and the way back must be equally long, or the
                // shape is no closed rectangle.
                if (match.capturedStart() != 0 || match.captured(3) != match.captured(4))
                    return {}; // not a shape this reader knows: fail the comparison
                const int x = match.captured(1).toInt();
                const int y = match.captured(2).toInt();
                for (int i = 0; i < match.captured(3).toInt(); ++i)
                    image.setPixel(x + i, y, colour);
                rest = rest.mid(match.capturedLength());
            }
            // What remains after the last run is a shape the pattern does not cover. Ignoring it
            // would let a picture with extra drawing in it pass as equal.
            if (!rest.isEmpty())
                return {};
        }
    }
    // An error in the XML also ends the loop, with the picture perhaps half drawn; a null image
    // keeps that from being compared.
    return xml.hasError() ? QImage() : image;
}
const QString metainfoFile = packagingDir + QStringLiteral("/" CALC_APPSTREAM_ID ".metainfo.xml");
// English first, Italian second: the test tables pick the pages by index and label them
// accordingly.
const QStringList manualPages { packagingDir + QStringLiteral("/man/calcolatrice.1"),
    packagingDir + QStringLiteral("/man/calcolatrice.it.1") };

// man as a reader's terminal would run it, but writing plain text to a pipe.
QProcessEnvironment manEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The output is decoded as UTF-8 by the test that searches it, whatever locale the machine
    // has.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // When this is set, man keeps its bold and underline codes even when writing to a pipe, and
    // they would break up the words the tests look for.
    environment.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
    return environment;
}

// The keys of the [Desktop Entry] group, untranslated ones only.
QMap<QString, QString> readDesktopEntry(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty map, so the failure shows in the caller as a
    // missing key or an empty value.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Any other header switches reading off again. Without this, a Name or Exec in a later
            // group, such as an action's, would replace the one in the main group.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || line.startsWith(u'#') || equals < 0)
            continue;
        // The first equals sign divides the line, so a value may hold more of them. A language
        // suffix stays part of the key: "Keywords" and "Keywords[it]" are two entries, and callers
        // ask for each by its full name.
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
        // The two arguments may be evaluated in either order: once its text is read, the reader
        // stands on the end tag, which has the same name. By default a child element inside is an
        // error to readElementText and ends the loop, so callers should name elements that hold
        // plain text. Of a repeated element the last text is kept.
        if (xml.isStartElement() && names.contains(xml.name().toString()))
            found.insert(xml.name().toString(), xml.readElementText());
    }
    return found;
}

// What appstreamcli noted ("E: ...", "W: ...", "I: ...", "P: ..." lines), but for the two notes
// no metainfo file can avoid today: before AppStream 1.0 the validator does not know the
// <developer> element that 1.0 puts in place of <developer_name> (which 1.0 calls deprecated);
// and 1.0 wants a home page, which there is not yet (the README's "Before a first upload").
// A run that fails with nothing noted at all fails too.
QStringList appstreamNotesBut(const calc::test::ToolRun &run)
{
    // Captures what follows the place of the note: "W: app:12: unknown-tag developer" gives
    // "unknown-tag developer". The multiline option lets each line of the output start a match.
    static const QRegularExpression note(
        u"^\\s*[EWIP]: [^ ]+: (.*)$"_s, QRegularExpression::MultilineOption);
    // Compared as whole texts, so an unknown tag of any other name is still reported.
    static const QStringList unavoidable { u"unknown-tag developer"_s, u"url-homepage-missing"_s };
    QStringList others;
    bool anyNote = false;
    for (auto it = note.globalMatch(QString::fromUtf8(run.out + run.err)); it.hasNext();) {
        const QString what = it.next().captured(1).trimmed();
        // Set for the excused notes too: they can make the tool exit with an error by themselves,
        // and that must not count as a failure without a reason.
        anyNote = true;
        if (!unavoidable.contains(what))
            others << what;
    }
    // Covers a tool that could not start or that broke off before validating, where an empty list
    // would otherwise look like success.
    if (run.exitCode != 0 && !anyNote)
        others << u"(failed with no note)"_s;
    return others;
}

// Paths are relative to the root, so that trees in different places compare alike, and sorted,
// because the iterator promises no order. Hidden files are listed, so a stray one shows up; a
// directory with no file in it does not.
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

// Qt Test runs initTestCase first and then the other private slots as tests. A slot whose name
// ends in _data is no test: it fills the table for the slot of the same name, which then runs once
// per row and fetches its columns by name and type.
class PackageFilesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void desktopEntryValidates();
    void desktopEntryNamesTheProgram_data();
    void desktopEntryNamesTheProgram();
    void desktopEntryIsInUtilityAndCalculator();
    void desktopEntryIsFoundByItsWords_data();
    void desktopEntryIsFoundByItsWords();
    void metainfoValidates();
    void metainfoTellsLicenceAndDeveloper_data();
    void metainfoTellsLicenceAndDeveloper();
    void metainfoNamesItsDeveloperWithAnId();

    void everyFileNamesTheProjectVersion_data();
    void everyFileNamesTheProjectVersion();
    void manualPageRendersWithoutWarnings_data();
    void manualPageRendersWithoutWarnings();
    void manualPageTellsWhatTheProgramReadsAndAccepts_data();
    void manualPageTellsWhatTheProgramReadsAndAccepts();

    void iconIsSquareInSixteenColours_data();
    void iconIsSquareInSixteenColours();
    void largerIconsAreWholeMultiplesOfADrawnOne_data();
    void largerIconsAreWholeMultiplesOfADrawnOne();
    void scalableIconIsTheThirtyTwoPixelGrid();
    void iconsAreTheOnesTheirScriptDraws();

    void installLaysOutExactlyTheseFiles();
    void installedFilesNameEachOther();
    void installedTreeValidates();

private:
    // Filled by initTestCase and deleted with the test object. Tests should leave it as it is: a
    // file added here would turn up in the comparison with the exact list of installed files.
    QTemporaryDir m_prefix;
};

void PackageFilesTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // Installing does not build, so CALC_BUILD_DIR must already hold a finished build. If this
    // step fails, Qt Test runs none of the tests, not even those that need the sources alone.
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
    QTest::newRow("type") << u"Type"_s << u"Application"_s;
    QTest::newRow("name") << u"Name"_s << u"Calcolatrice"_s;
    QTest::newRow("exec") << u"Exec"_s << u"calcolatrice"_s;
    QTest::newRow("icon") << u"Icon"_s << u"calcolatrice"_s;
    QTest::newRow("no terminal") << u"Terminal"_s << u"false"_s;
    // The window's map ends the launch feedback (Qt sends the start-up message when it maps).
    QTest::newRow("start-up notification") << u"StartupNotify"_s << u"true"_s;
}

void PackageFilesTest::desktopEntryIsFoundByItsWords_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("word");
    QTest::newRow("English: calculator") << u"Keywords"_s << u"calculator"_s;
    QTest::newRow("English: its own name") << u"Keywords"_s << u"calcolatrice"_s;
    QTest::newRow("Italian: calcolatrice") << u"Keywords[it]"_s << u"calcolatrice"_s;
    QTest::newRow("Italian: somma") << u"Keywords[it]"_s << u"somma"_s;
    QTest::newRow("Italian: divisione") << u"Keywords[it]"_s << u"divisione"_s;
}

void PackageFilesTest::desktopEntryIsFoundByItsWords()
{
    QFETCH(QString, key);
    QFETCH(QString, word);
    const auto entry = readDesktopEntry(desktopFile);
    // Whole words are compared, so "calc" would not be found in "calculator".
    QVERIFY2(entry.value(key).split(u';').contains(word), qPrintable(entry.value(key)));
    // Menus in other languages fall back to the English comment.
    QVERIFY(!entry.value(u"Comment"_s).isEmpty());
    QVERIFY(!entry.value(u"Comment[it]"_s).isEmpty());
}

void PackageFilesTest::metainfoTellsLicenceAndDeveloper_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::newRow("metadata licence") << u"metadata_license"_s << u"CC0-1.0"_s;
    QTest::newRow("project licence") << u"project_license"_s << u"GPL-3.0-or-later"_s;
    QTest::newRow("launchable") << u"launchable"_s << u"calcolatrice.desktop"_s;
}

void PackageFilesTest::metainfoTellsLicenceAndDeveloper()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    // A missing element or an unreadable file gives an empty string, which differs from the text
    // in each row and so fails as well.
    QCOMPARE(readMetainfo(metainfoFile, { element }).value(element), text);
}

void PackageFilesTest::metainfoNamesItsDeveloperWithAnId()
{
    // AppStream 1.0's form, in place of the deprecated <developer_name>: an element with an id
    // and the name inside.
    QFile file(metainfoFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id;
    QString name;
    bool oldForm = false;
    bool inDeveloper = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Has to come before the filter for start tags below, which skips end tags. If the flag
        // stayed set, a later name element outside the developer would replace the one read inside
        // it.
        if (xml.isEndElement() && xml.name() == u"developer")
            inDeveloper = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"developer_name") {
            oldForm = true;
        } else if (xml.name() == u"developer") {
            inDeveloper = true;
            // Taken from the attributes of the start tag, which are gone once the reader moves on.
            id = xml.attributes().value(u"id"_s).toString();
        } else if (inDeveloper && xml.name() == u"name") {
            // The program has a name element of its own; the flag keeps the two apart.
            name = xml.readElementText();
        }
    }
    // The loop also ends at an XML error, so without this check a broken file could pass on the
    // part read before it.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(!oldForm);
    QCOMPARE(id, u"io.github.calcolatrice"_s);
    QCOMPARE(name, u"The calcolatrice developers"_s);
}

void PackageFilesTest::desktopEntryNamesTheProgram()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto entry = readDesktopEntry(desktopFile);
    // Tells a key that is absent from one that has the wrong value.
    QVERIFY2(entry.contains(key), qPrintable(key));
    QCOMPARE(entry.value(key), value);
}

void PackageFilesTest::desktopEntryIsInUtilityAndCalculator()
{
    // The list usually ends in a semicolon; skipping empty parts drops the blank item after it.
    const QStringList categories
        = readDesktopEntry(desktopFile).value(u"Categories"_s).split(u';', Qt::SkipEmptyParts);
    QVERIFY2(categories.contains(u"Utility"_s), qPrintable(categories.join(u' ')));
    QVERIFY2(categories.contains(u"Calculator"_s), qPrintable(categories.join(u' ')));
}

void PackageFilesTest::metainfoValidates()
{
    // Pedantic mode adds the "P" notes to the output. Without the network the result does not
    // depend on whether a linked page can be reached.
    const auto run = runTool(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
            metainfoFile });
    const QStringList others = appstreamNotesBut(run);
    // The exit code is not tested here, since an excused note may have set it; appstreamNotesBut
    // has already weighed it.
    QVERIFY2(run.finished && others.isEmpty(),
        qPrintable(others.join(u", "_s) + u"\n"_s + QString::fromUtf8(run.report())));
}

void PackageFilesTest::everyFileNamesTheProjectVersion_data()
{
    // Where a release writes its version by hand; each must agree with the project's.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pattern");
    // In each row the first group of the pattern is the version. Here it is all that stands
    // between the parentheses, so a Debian revision would be captured along with it.
    QTest::newRow("changelog's latest entry")
        << QStringLiteral(CALC_SOURCE_DIR "/debian/changelog") << u"^calcolatrice \\(([^)]+)\\)"_s;
    QTest::newRow("metainfo's latest release")
        << metainfoFile << u"<release version=\"([^\"]+)\""_s;
    QTest::newRow("English manual page")
        << manualPages[0] << u"^\\.TH .* \"calcolatrice ([^\"]+)\""_s;
    QTest::newRow("Italian manual page")
        << manualPages[1] << u"^\\.TH .* \"calcolatrice ([^\"]+)\""_s;
}

void PackageFilesTest::everyFileNamesTheProjectVersion()
{
    QFETCH(QString, path);
    QFETCH(QString, pattern);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // Takes the first match in the file, which is the latest entry as long as new ones are written
    // on top. The multiline option makes the caret match at the start of any line, as the heading
    // of a manual page need not be the first one.
    const auto match = QRegularExpression(pattern, QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(file.readAll()));
    QVERIFY2(match.hasMatch(), qPrintable(pattern));
    QCOMPARE(match.captured(1), QStringLiteral(CALC_VERSION));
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
    const auto groff = runTool(u"groff"_s, { u"-ww"_s, u"-z"_s, u"-man"_s, page });
    // With -z groff formats the page but prints nothing, and its warnings alone do not make it
    // fail. Both streams must therefore be empty.
    QVERIFY2(groff.succeeded() && groff.out.isEmpty() && groff.err.isEmpty(), groff.report());
    // ...and man, as a reader gets it, with its own warnings on.
    const auto man
        = runTool(u"man"_s, { u"--warnings"_s, u"-l"_s, page }, 60'000, manEnvironment());
    // Here the page itself is the output, so that must not be empty, while warnings arrive on the
    // error stream.
    QVERIFY2(man.succeeded() && !man.out.isEmpty() && man.err.isEmpty(), man.report());
}

void PackageFilesTest::manualPageTellsWhatTheProgramReadsAndAccepts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    // Names that are the same in both languages: the keys, the environment, the numbers.
    const QStringList texts { u"Alt+A"_s, u"Alt+S"_s, u"Alt+M"_s, u"Alt+D"_s, u"Alt+C"_s,
        u"Alt+E"_s, u"Ctrl+Q"_s, u"Tab"_s, u"LC_ALL"_s, u"LC_TIME"_s, u"LANG"_s, u"TZ"_s,
        u"-2147483648"_s, u"2147483647"_s, u"$1A"_s, u"0x"_s, u"Addiz"_s, u"Esci"_s };
    // Two pages by 18 texts make 36 rows. The file name in the label tells apart the two rows that
    // look for the same text.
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
    // With -l the argument is a file to format, so a copy of the manual installed on the machine
    // is not picked up instead.
    const auto man = runTool(u"man"_s, { u"-l"_s, page }, 60'000, manEnvironment());
    QVERIFY2(man.succeeded(), man.report());
    // Searches the page as rendered, so a word that stands in a comment of the source does not
    // count.
    QVERIFY2(QString::fromUtf8(man.out).contains(text), man.out);
}

void PackageFilesTest::iconIsSquareInSixteenColours_data()
{
    QTest::addColumn<int>("size");
    for (const int size : iconSizes)
        QTest::addRow("%d", size) << size;
}

void PackageFilesTest::iconIsSquareInSixteenColours()
{
    QFETCH(int, size);
    const QImage icon(iconFile(size));
    // A missing or unreadable file gives a null image; this names the file instead of reporting a
    // wrong size.
    QVERIFY2(!icon.isNull(), qPrintable(iconFile(size)));
    QCOMPARE(icon.size(), QSize(size, size));

    const QImage pixels = argb(icon);
    QSet<QRgb> colours;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            colours.insert(qAlpha(pixel) == 0 ? 0 : pixel); // all transparency is one colour
        }
    }
    // Transparency is counted among the sixteen, which leaves fifteen for the drawing of an icon
    // that has a clear background.
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // A blank or one-colour picture would pass the count; the drawing uses most of the palette.
    QVERIFY2(colours.size() >= 8, qPrintable(QString::number(colours.size())));
}

void PackageFilesTest::largerIconsAreWholeMultiplesOfADrawnOne_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("drawnSize");
    // The factors are 2, 2, 4 and 8. They must be whole numbers, or the blocks would come out
    // uneven.
    QTest::newRow("48 from 24") << 48 << 24;
    QTest::newRow("64 from 32") << 64 << 32;
    QTest::newRow("128 from 32") << 128 << 32;
    QTest::newRow("256 from 32") << 256 << 32;
}

void PackageFilesTest::largerIconsAreWholeMultiplesOfADrawnOne()
{
    QFETCH(int, size);
    QFETCH(int, drawnSize);
    // Each pixel of the drawn picture a square block, nothing smoothed.
    const QImage blocks = argb(QImage(iconFile(drawnSize)))
                              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The fast transformation picks the nearest source pixel and mixes no colours. From 24 to 48,
    // pixel (3, 5) fills columns 6 and 7 of rows 10 and 11.
    QCOMPARE(argb(QImage(iconFile(size))), blocks);
}

void PackageFilesTest::scalableIconIsTheThirtyTwoPixelGrid()
{
    const QImage drawn = rasteriseGridSvg(iconDir + u"/calcolatrice.svg"_s);
    QVERIFY2(!drawn.isNull(), "the SVG is not one path of one-pixel runs per colour");
    // Sizes are compared along with the pixels, so the viewBox has to be 32 by 32.
    QCOMPARE(drawn, argb(QImage(iconFile(32))));
}

void PackageFilesTest::iconsAreTheOnesTheirScriptDraws()
{
    // A fresh directory, so that the listing below holds what this run of the script wrote and no
    // leftovers.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto run = runTool(QStringLiteral("/usr/bin/python3"),
        { packagingDir + QStringLiteral("/make-icon"), dir.path() });
    QVERIFY2(run.succeeded(), run.report());
    QStringList drawn = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Names before contents: this catches a picture that only one side has, including one of a
    // size that the loop below does not visit.
    QCOMPARE(drawn, QDir(iconDir).entryList(QDir::Files, QDir::Name));
    for (const int size : iconSizes) {
        // Pixels, not bytes: another zlib may compress the same picture differently.
        QCOMPARE(argb(QImage(dir.filePath(u"calcolatrice-%1.png"_s.arg(size)))),
            argb(QImage(iconFile(size))));
    }
    QFile svg(dir.filePath(u"calcolatrice.svg"_s));
    QFile committed(iconDir + u"/calcolatrice.svg"_s);
    // Both must be open before they are read: a file that failed to open reads as empty, and two
    // empty results would be equal.
    QVERIFY(svg.open(QIODevice::ReadOnly) && committed.open(QIODevice::ReadOnly));
    QCOMPARE(svg.readAll(), committed.readAll());
}

void PackageFilesTest::installLaysOutExactlyTheseFiles()
{
    // Compared position by position with the sorted result of filesUnder, so a new entry goes
    // where character order puts it: "128x128" stands before "16x16" because 2 comes before 6.
    const QStringList expected {
        u"bin/calcolatrice"_s,
        u"share/applications/calcolatrice.desktop"_s,
        u"share/icons/hicolor/128x128/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/16x16/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/24x24/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/256x256/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/32x32/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/48x48/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/64x64/apps/calcolatrice.png"_s,
        u"share/icons/hicolor/scalable/apps/calcolatrice.svg"_s,
        u"share/man/it/man1/calcolatrice.1"_s,
        u"share/man/man1/calcolatrice.1"_s,
        u"share/metainfo/" CALC_APPSTREAM_ID ".metainfo.xml"_s,
    };
    QCOMPARE(filesUnder(m_prefix.path()), expected);
    // The listing says nothing about permissions, so the program's are checked apart.
    QVERIFY(QFileInfo(m_prefix.filePath(u"bin/calcolatrice"_s)).isExecutable());
}

void PackageFilesTest::installedFilesNameEachOther()
{
    const QDir prefix(m_prefix.path());
    const auto entry
        = readDesktopEntry(prefix.filePath(u"share/applications/calcolatrice.desktop"_s));
    // The whole Exec value is used as a file name, which works while it is a bare command. With an
    // argument after it, this would look for a file of that longer name.
    QVERIFY(QFileInfo(prefix.filePath(u"bin/"_s + entry.value(u"Exec"_s))).isExecutable());
    // Icon gives the name without directory or ending, as icon themes expect it; one size is
    // enough to show that the name fits.
    QVERIFY(QFileInfo::exists(prefix.filePath(
        u"share/icons/hicolor/32x32/apps/"_s + entry.value(u"Icon"_s) + u".png"_s)));

    const auto meta
        = readMetainfo(prefix.filePath(u"share/metainfo/" CALC_APPSTREAM_ID ".metainfo.xml"_s),
            { u"id"_s, u"launchable"_s, u"binary"_s });
    QCOMPARE(meta.value(u"id"_s), QStringLiteral(CALC_APPSTREAM_ID));
    // The launchable text already ends in ".desktop", so nothing is added to it.
    QVERIFY(
        QFileInfo::exists(prefix.filePath(u"share/applications/"_s + meta.value(u"launchable"_s))));
    QCOMPARE(meta.value(u"binary"_s), entry.value(u"Exec"_s));
}

void PackageFilesTest::installedTreeValidates()
{
    // Checks the metainfo against the tree around it: the entry it launches, its location.
    const auto run = runTool(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_prefix.path() });
    // The same notes are excused as for the source file, since the installed metainfo is validated
    // again here.
    const QStringList others = appstreamNotesBut(run);
    QVERIFY2(run.finished && others.isEmpty(),
        qPrintable(others.join(u", "_s) + u"\n"_s + QString::fromUtf8(run.report())));
}

// Runs without a GUI application object, so no display is needed; QImage loads and compares
// pictures without one.
QTEST_GUILESS_MAIN(PackageFilesTest)
#include "tst_package_files.moc"
