#pragma once

#include "platform/savefile.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tsuzuri {

/// テンプレートのロード: lists the templates of the template folder and loads
/// the chosen one into the main window. Deletes itself when closed.
class Form4 : public QWidget
{
    Q_OBJECT

public:
    /// Loads the template of a name into the main window; a failure is
    /// shown and the dialog stays open. The main window gives one that does
    /// nothing once the main window is gone.
    using Loader = std::function<platform::FileResult(const QString &name)>;

    Form4(const QString &templateFolder, Loader loader, QWidget *parent = nullptr);
};

} // namespace tsuzuri
