#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tsuzuri::platform {

FileResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that every byte goes through the write() checked below:
    // a buffered small file is only flushed inside commit(), which Qt 6.4
    // reports as success even when the flush was cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::failure(path, file.errorString());
    // Qt 6.4 can report a short write on a full disk without an error and
    // then commit the cut file, so the count is checked here.
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("書き込みが途中で止まりました (%1 / %2 バイト)")
                                         .arg(written < 0 ? 0 : written)
                                         .arg(bytes.size());
        file.cancelWriting();
        return FileResult::failure(path, reason);
    }
    if (!file.commit())
        return FileResult::failure(path, file.errorString());
    return FileResult::success(path);
}

FileResult readWholeFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(path, QStringLiteral("ファイルが見つかりません"));
    if (!info.isFile())
        return FileResult::failure(path, QStringLiteral("通常のファイルではありません"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(
            path, QStringLiteral("ファイルを開けません（%1）").arg(file.errorString()));
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(
            path, QStringLiteral("ファイルを読めません（%1）").arg(file.errorString()));
    bytes = std::move(content);
    return FileResult::success(path);
}

} // namespace tsuzuri::platform
