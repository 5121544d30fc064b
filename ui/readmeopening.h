#pragma once

// Where a read-me to open comes from: the file dialog of the button
// "Read Meを読み込む" (Label33) or a file dropped on the main window. Form1
// reads the chosen file into its pages (Form1::loadReadmeOrWarn), and
// questions.h words the warning when that fails.

#include <QString>

class QMimeData;
class QWidget;

namespace tsuzuri {

/// Asks for a read-me (*.txt, *.md) in Qt's own file dialog "readmeDialog"
/// (its texts Japanese on every system), starting in @p destination when that is a
/// folder and in the home folder otherwise. Empty when the user cancels.
QString chooseReadme(QWidget *parent, const QString &destination);

/// The read-me a drag carries: one local file of a name a read-me format
/// takes (*.txt, *.md); else empty.
QString droppedReadme(const QMimeData *data);

} // namespace tsuzuri
