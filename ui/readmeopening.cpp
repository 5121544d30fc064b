/*
 * Turns the user's pick in a file dialog, or what a drag carries, into one local path, with an
 * empty string for nothing to open. Neither function reads the file.
 */
#include "ui/readmeopening.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tsuzuri {

QString chooseReadme(QWidget *parent, const QString &destination)
{
    // An empty destination, or one not created yet, is no folder, so the dialog then starts in the
    // home folder.
    const QFileInfo folder(destination);
    QFileDialog dialog(parent, u"Read Meを読み込む"_s,
                       folder.isDir() ? folder.absoluteFilePath() : QDir::homePath(),
                       u"テキストファイル (*.txt)"_s);
    dialog.setObjectName(u"readmeDialog"_s);
    // The system's own dialog may ignore the label texts set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, u"場所:"_s);
    dialog.setLabelText(QFileDialog::FileName, u"ファイル名:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"ファイルの種類:"_s);
    dialog.setLabelText(QFileDialog::Accept, u"開く"_s);
    dialog.setLabelText(QFileDialog::Reject, u"キャンセル"_s);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString droppedReadme(const QMimeData *data)
{
    // Two dropped files give an empty result, not the first of them.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // Case is ignored, so README.TXT passes.
    return path.endsWith(u".txt"_s, Qt::CaseInsensitive) ? path : QString();
}

} // namespace tsuzuri
