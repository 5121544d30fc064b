#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tsuzuri {

class DirList;

/// 保存先指定: the destination folder chooser. It opens at the folder that
/// hozonsaki names when that folder exists on a drive of its drive list,
/// else at the program's current folder. OK writes the folder highlighted
/// in its directory list (the open one until another is highlighted) into
/// the main window's hozonsaki field, if that field still exists, and
/// closes the window; キャンセル, Escape and the close box only close it.
/// Deletes itself when closed.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QLineEdit *hozonsaki, QWidget *parent = nullptr);

    /// The path of the directory list: the open folder with native
    /// separators, ending with the separator only at a root.
    QString path() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openAtStart();
    void drive1Change(int index);
    void command1Click();
    // Chooses the drive that holds the folder; false when none does.
    bool selectDriveOf(const QString &folder);

    QPointer<QLineEdit> hozonsaki_;
    QComboBox *drive1_ = nullptr;
    DirList *dir1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
};

} // namespace tsuzuri
