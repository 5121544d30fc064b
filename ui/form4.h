#pragma once

#include "platform/savefile.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace tsuzuri {

/// テンプレートのロード: lists the templates of the template folder and loads
/// the chosen one into the main window on OK, a double click or Enter on
/// it. OK stays disabled until a name is chosen. Deletes itself when
/// closed.
class Form4 : public QWidget
{
    Q_OBJECT

public:
    /// Loads the template of a name into the main window; a failure is
    /// shown and the dialog stays open. None: the user chose to keep what
    /// the main window holds, and the dialog stays open too. The main window
    /// gives one that does nothing once the main window is gone.
    using Loader = std::function<std::optional<platform::FileResult>(const QString &name)>;

    Form4(const QString &templateFolder, Loader loader, QWidget *parent = nullptr);

    /// The entry a file of the template folder gets: its name less the last
    /// four characters (a surrogate pair counts as one character); none for
    /// a name of fewer than four characters.
    static std::optional<QString> entryName(const QString &fileName);

    // The text shown when loading a template fails is in questions.h.

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QString &templateFolder);
    void updateOk();
    void load();

    Loader loader_;
    QListWidget *list1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
};

} // namespace tsuzuri
