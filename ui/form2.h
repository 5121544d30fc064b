#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tsuzuri {

class DirList;

/// 保存先指定: the destination folder chooser. OK writes the folder open in
/// its directory list into the main window's hozonsaki field, if that field
/// still exists, and closes the window. Deletes itself when closed.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QLineEdit *hozonsaki, QWidget *parent = nullptr);

    /// The path of the directory list: the open folder with native
    /// separators, ending with the separator only at a root.
    QString path() const;

private:
    void drive1Change(int index);
    void command1Click();
    void selectDriveOf(const QString &folder);

    QPointer<QLineEdit> hozonsaki_;
    QComboBox *drive1_ = nullptr;
    DirList *dir1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
};

} // namespace tsuzuri
