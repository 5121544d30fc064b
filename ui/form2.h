#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace tsuzuri {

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
    QPointer<QLineEdit> hozonsaki_;
};

} // namespace tsuzuri
