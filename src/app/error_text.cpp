#include "app/error_text.h"

#include <QFileInfo>

namespace calc {

QString applicationTitleFor(const QString &executablePath)
{
    QString title = QFileInfo(executablePath).fileName();
    const qsizetype stop = title.indexOf(u'.');
    if (stop >= 0)
        title.truncate(stop);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QString withFullStop(const QString &message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

QString startupFailureText(const QString &kindName, const QString &moduleName, std::uintptr_t offset,
                           const QString &message)
{
    const QString address = QString::number(quint64(offset), 16).toUpper().rightJustified(8, u'0');
    const bool needsStop = !message.isEmpty() && !message.endsWith(u'.');
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(kindName, moduleName, address, message, needsStop ? QStringLiteral(".") : QString());
}

} // namespace calc
