#pragma once

// プロジェクトから読み込む: what a project says of itself (its build file,
// its package metadata, a program's version resource, git), shown fact by
// fact with where each stands, and the ticked ones filled into the wizard.
// The button Label36 on the welcome page asks for a folder; a folder or a
// program dropped on the main window is read at once.

#include "document/settei.h"
#include "project/projectfacts.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QMimeData;
class QPushButton;

namespace tsuzuri {

class Form1;

/// One line of the dialog: a fact and whether its tick starts set.
struct FactRow
{
    project::ProjectFact fact;
    /// The fact the field takes where sources disagree (winningFacts()).
    bool winner = false;
    /// Set for the winner where the field is empty or holds another value.
    bool ticked = false;
};

/// The lines for @p facts over the settings @p current: field by field in
/// the order of projectFields(), the winning fact first, then every other
/// source's fact of that field in the order of precedence. Only a winner
/// starts ticked, and only where the field is empty or differs.
QList<FactRow> factRows(const QList<project::ProjectFact> &facts, const settei &current);

/// A fact as its line shows it: the field's caption, the value and where it
/// stands, "バージョン 1.4.0 — CMakeLists.txt:3" (@p folder is the project's
/// folder that places are shown relative to).
QString factText(const project::ProjectFact &fact, const QString &folder);

/// The project a drag carries: one local folder, or one Windows program
/// (*.exe, *.dll); else empty.
QString droppedProject(const QMimeData *data);

/// Reads the project at @p path: a folder's sources, or for a program its
/// version resource (ProductName as the title, its version, CompanyName as
/// the author) and the sources of the folder it stands in. Synchronous: git
/// runs with a time limit of @p gitTimeoutMs per run.
project::ProjectReading readProjectAt(const QString &path, int gitTimeoutMs = 2000);

/// プロジェクトから読み込む: one tick per fact (factRows()), OK (Command1)
/// filling the ticked ones, キャンセル (Command2) and Escape closing without
/// filling. Of one field at most one fact is ticked: ticking one clears the
/// others. Modal over the whole program, as the form must stay as the ticks
/// were worked out for it. Deletes itself when closed.
class Form5 : public QWidget
{
    Q_OBJECT

public:
    /// Fills the chosen facts into the main window; false when the user
    /// chose to keep the main window as it is, and the dialog stays open.
    using Filler = std::function<bool(const QList<project::ProjectFact> &chosen)>;

    Form5(const project::ProjectReading &reading, const settei &current, Filler filler,
          QWidget *parent = nullptr);

    /// Replaces what OK fills with (the main window's filler needs the
    /// dialog to ask its question over).
    void setFiller(Filler filler) { filler_ = std::move(filler); }

    /// The ticks, one per fact, in the order shown (Check1, Check2 ...).
    const QList<QCheckBox *> &ticks() const { return ticks_; }
    /// The facts of the ticks set now, in the order shown.
    QList<project::ProjectFact> chosen() const;

private:
    void tickOnly(int index);
    void updateOk();
    void fill();

    Filler filler_;
    QList<FactRow> rows_;
    QList<QCheckBox *> ticks_;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
};

/// The wizard's way in: with an empty @p path asks for a folder (starting in
/// 保存先), then reads the project under a wait cursor and opens Form5 over
/// @p wizard. Its OK asks before filling over settings that differ from
/// those last loaded (askReplaceInput()) and fills the ticked facts as
/// typed ones, so leaving afterwards asks as after any change.
void openProjectFacts(Form1 *wizard, const QString &path = {});

} // namespace tsuzuri
