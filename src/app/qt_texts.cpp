// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <limits>
#include <memory>
#include <mutex>

namespace calc {

namespace {

// Qt's Italian translation, mapped from its file at once but read the first time the toolkit
// asks for a text. The toolkit asks for none of its texts while the window starts, and once
// read, the whole file stays resident ("memory: proportional set"). Mapped at once, the file
// needs no descriptor later, when a tight limit may leave none.
class ItalianOnFirstUse final : public QTranslator {
public:
    ItalianOnFirstUse(std::unique_ptr<QFile> file, const uchar *data, qint64 size, QObject *parent)
        : QTranslator(parent)
        , m_file(std::move(file))
        , m_data(data)
        , m_size(size)
    {
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        // Reading the texts asks for none, but should it, the text stays as it is.
        static thread_local bool reading = false;
        if (reading)
            return {};
        // The toolkit may ask from any thread, several at once.
        std::call_once(m_read, [this] {
            reading = true;
            // Unreadable after all: the texts stay in English.
            static_cast<void>(m_texts.load(m_data, int(m_size)));
            reading = false;
        });
        return m_texts.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const std::unique_ptr<QFile> m_file; // keeps the mapping
    const uchar *const m_data;
    const qint64 m_size;
    mutable std::once_flag m_read;
    mutable QTranslator m_texts;
};

} // namespace

bool installItalianQtTexts(QCoreApplication &application)
{
    auto file = std::make_unique<QFile>(
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_it.qm"));
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    const uchar *data
        = size > 0 && size <= std::numeric_limits<int>::max() ? file->map(0, size) : nullptr;
    file->close();
    if (!data)
        return false;
    // Italian reads left to right. Said outright, installing the texts does not ask them for
    // the direction, which would read the file at once.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto *translator = new ItalianOnFirstUse(std::move(file), data, size, &application);
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace calc
