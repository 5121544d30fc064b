#include "ui/projectdialog.h"
#include "ui/form1.h"
#include "ui/questions.h"
#include "ui/windowsupport.h"

#include "platform/programend.h"
#include "platform/savefile.h"
#include "project/programsource.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using tsuzuri::project::ProjectFact;
using tsuzuri::project::ProjectReading;
using tsuzuri::project::SourceKind;
using tsuzuri::project::SourceReading;

namespace tsuzuri {

namespace {

QString fieldValue(const settei &s, const QString &field)
{
    const SetteiField *f = setteiField(field);
    return f && f->text ? s.*f->text : QString();
}

bool isProgram(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == u"exe"_s || suffix == u"dll"_s);
}

// A value that holds "&" shows it as it is, not as a mnemonic.
QString literalCaption(QString text)
{
    return text.replace(u'&', u"&&"_s);
}

} // namespace

QList<FactRow> factRows(const QList<ProjectFact> &facts, const settei &current)
{
    QList<FactRow> rows;
    for (const QString &field : project::projectFields()) {
        const std::optional<ProjectFact> winner = project::winningFact(facts, field);
        if (winner) {
            const QString now = fieldValue(current, field);
            rows.append({*winner, true, now.isEmpty() || now != winner->value});
        }
        for (const ProjectFact &fact : facts)
            if (fact.field == field && (!winner || fact != *winner))
                rows.append({fact, false, false});
    }
    return rows;
}

QString factText(const ProjectFact &fact, const QString &folder)
{
    const SetteiField *f = setteiField(fact.field);
    const QString caption = f ? f->caption : fact.field;
    QString text = u"%1 %2 — %3"_s.arg(caption, fact.value, project::factPlace(fact, folder));
    if (!fact.literal)
        text += u"（変数のため読み込めません）"_s;
    return text;
}

QString droppedProject(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    return info.isDir() || isProgram(info) ? path : QString();
}

ProjectReading readProjectAt(const QString &path, int gitTimeoutMs)
{
    const QFileInfo info(path);
    project::ProjectReadOptions options;
    options.gitTimeoutMs = gitTimeoutMs;
    if (info.isDir())
        return project::readProject(info.absoluteFilePath(), options);
    // A program stands in its project's folder, or in one of its build's.
    ProjectReading reading = project::readProject(info.absolutePath(), options);
    reading.add(project::readProgram(info.absoluteFilePath()));
    return reading;
}

Form5::Form5(const ProjectReading &reading, const settei &current, Filler filler, QWidget *parent)
    : QWidget(parent, kFixedWindowFlags), filler_(std::move(filler)),
      rows_(factRows(reading.facts(), current))
{
    setUpFixedWindow(this, u"Form5"_s, u"プロジェクトから読み込む"_s, QSize(368, 195));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    auto *label1 = place(new QLabel(this), u"Label1"_s, 0, 0, 365, 17);
    const QString folder = QDir::toNativeSeparators(reading.folder);
    label1->setText(label1->fontMetrics().elidedText(u"フォルダ: "_s + folder, Qt::ElideMiddle,
                                                     label1->contentsRect().width()));
    label1->setToolTip(folder);

    auto *area = place(new QScrollArea(this), u"Picture1"_s, 0, 20, 365, 152);
    area->setWidgetResizable(true);
    // Tab goes to the ticks inside, not to the area round them.
    area->setFocusPolicy(Qt::NoFocus);
    auto *inside = new QWidget(area);
    auto *lines = new QVBoxLayout(inside);
    lines->setContentsMargins(4, 2, 4, 2);
    lines->setSpacing(2);

    for (int i = 0; i < rows_.size(); ++i) {
        const FactRow &row = rows_.at(i);
        auto *tick = new QCheckBox(literalCaption(factText(row.fact, reading.folder)), inside);
        tick->setObjectName(u"Check%1"_s.arg(i + 1));
        // A value that is a variable's name cannot go into the read-me.
        tick->setEnabled(row.fact.literal);
        tick->setChecked(row.ticked && row.fact.literal);
        const QString now = fieldValue(current, row.fact.field);
        tick->setToolTip(now.isEmpty() ? u"今は空です"_s : u"今の値: %1"_s.arg(now));
        connect(tick, &QCheckBox::toggled, this, [this, i](bool on) {
            if (on)
                tickOnly(i);
            updateOk();
        });
        lines->addWidget(tick);
        ticks_.append(tick);
    }
    if (rows_.isEmpty())
        lines->addWidget(new QLabel(u"このフォルダからは何も見つかりませんでした。"_s, inside));
    // What could not be read is said, not hidden: a package.json that does
    // not parse would otherwise look like a project without one.
    for (const SourceReading &source : reading.sources) {
        if (!source.present || source.problem.isEmpty())
            continue;
        const QString where = source.file.isEmpty()
                                  ? project::sourceKindName(source.kind)
                                  : QDir(reading.folder).relativeFilePath(source.file);
        auto *problem = new QLabel(u"%1: %2"_s.arg(where, source.problem), inside);
        problem->setObjectName(u"problem"_s);
        problem->setEnabled(false);
        lines->addWidget(problem);
    }
    lines->addStretch();
    area->setWidget(inside);

    command1_ = plainButton(this, u"Command1"_s, u"OK"_s, QRect(0, 176, 73, 17));
    command2_ = plainButton(this, u"Command2"_s, u"キャンセル"_s, QRect(80, 176, 65, 17));
    // Tab goes down the ticks, then to OK and キャンセル.
    QList<QWidget *> order(ticks_.begin(), ticks_.end());
    order << command1_ << command2_;
    QWidget *previous = nullptr;
    for (QWidget *w : std::as_const(order)) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    connect(command1_, &QPushButton::clicked, this, &Form5::fill);
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    // Escape is キャンセル, as in any dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    updateOk();
    // The ticks start as they should mostly stay: OK is one key away.
    (command1_->isEnabled() ? static_cast<QWidget *>(command1_) : command2_)->setFocus();
}

QList<ProjectFact> Form5::chosen() const
{
    QList<ProjectFact> facts;
    for (int i = 0; i < ticks_.size(); ++i)
        if (ticks_.at(i)->isChecked() && ticks_.at(i)->isEnabled())
            facts.append(rows_.at(i).fact);
    return facts;
}

void Form5::tickOnly(int index)
{
    // A field takes one value: the other sources' facts of it are let go.
    const QString field = rows_.at(index).fact.field;
    for (int i = 0; i < ticks_.size(); ++i)
        if (i != index && rows_.at(i).fact.field == field)
            ticks_.at(i)->setChecked(false);
}

void Form5::updateOk()
{
    command1_->setEnabled(!chosen().isEmpty());
}

void Form5::fill()
{
    const QList<ProjectFact> facts = chosen();
    if (facts.isEmpty() || !filler_)
        return;
    // The filler may ask a question, which lets events run; this window may
    // be closed meanwhile.
    const QPointer<Form5> self(this);
    const bool filled = filler_(facts);
    if (self && filled)
        close();
}

void openProjectFacts(Form1 *wizard, const QString &path)
{
    if (!wizard || platform::endRequested())
        return;
    wizard->ensurePages();
    QString folder = path;
    if (folder.isEmpty()) {
        const QFileInfo destination(wizard->gather().hozonsaki);
        QFileDialog dialog(wizard, u"プロジェクトから読み込む"_s,
                           destination.isDir() ? destination.absoluteFilePath() : QDir::homePath());
        dialog.setObjectName(u"projectFolderDialog"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setLabelText(QFileDialog::LookIn, u"場所:"_s);
        dialog.setLabelText(QFileDialog::FileName, u"フォルダ名:"_s);
        dialog.setLabelText(QFileDialog::FileType, u"ファイルの種類:"_s);
        dialog.setLabelText(QFileDialog::Accept, u"選択"_s);
        dialog.setLabelText(QFileDialog::Reject, u"キャンセル"_s);
        if (dialog.exec() != QDialog::Accepted || platform::endRequested() ||
            dialog.selectedFiles().isEmpty())
            return;
        folder = dialog.selectedFiles().first();
    }

    // Read at once: the files are small and git has its time limit, so the
    // wait is short, and the cursor says there is one.
    ProjectReading reading;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        reading = readProjectAt(folder);
    }
    if (platform::endRequested())
        return;

    const QPointer<Form1> self(wizard);
    // A window of its own, as the template dialog is; modal, so the wizard
    // stays as the ticks were worked out for it.
    auto *form5 = new Form5(reading, wizard->gather(), {});
    const QPointer<Form5> dialog(form5);
    Form5::Filler filler = [self, dialog](const QList<ProjectFact> &chosen) {
        if (!self || platform::endRequested())
            return true;
        if (self->changed() && !askReplaceInput(dialog ? static_cast<QWidget *>(dialog.data())
                                                       : static_cast<QWidget *>(self.data())))
            return false;
        if (!self || platform::endRequested())
            return true;
        settei s = self->gather();
        for (const ProjectFact &fact : chosen)
            if (const SetteiField *field = setteiField(fact.field); field && field->text)
                s.*field->text = fact.value;
        // Filled as typed: the settings last loaded stay what leaving
        // compares with.
        self->apply(s);
        return true;
    };
    form5->setFiller(std::move(filler));
    bringToFront(form5);
}

} // namespace tsuzuri
