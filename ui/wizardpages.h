#pragma once

// The wizard's five pages. Each builds its controls at the layout's places
// on the page widget it is given (Picture2_0 to Picture2_4) and reads and
// writes its own part of settei, field by field as setteiFields() says. The control names are
// explained in docs/glossary.md.

#include "document/settei.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tsuzuri {

class LabelButton;
class SectionEditor;

/// What the controls are being filled from: a template carries fewer
/// fields than a read-me.
enum class Filling {
    Startup,  ///< every field: the record the program starts with
    Template, ///< the twelve single values and both lists; Combo5, Combo7, Combo8 and Check1 stay
    Readme,   ///< as a template, and Combo5, Combo7 and Combo8 too (SetteiField::fromReadme)
};

/// A page of the wizard. Its fields' controls are built, filled and read
/// as the field table says (setteiFields()): a page names a field and gives
/// its place, and gather() and apply() cover every field it placed.
class WizardPage
{
public:
    virtual ~WizardPage() = default;

    /// Fills the combo boxes' choice lists as the program starts.
    void fillChoices();
    /// Copies this page's controls into @p s.
    void gather(settei &s) const;
    /// Puts this page's fields of @p s that @p filling carries into the
    /// controls.
    virtual void apply(const settei &s, Filling filling);

protected:
    /// Builds the control of the field @p name of the table, of the kind
    /// that the table gives it, named after the field, at the given place
    /// of @p page.
    template <typename W = QWidget>
    W *addField(QWidget *page, const QString &name, int x, int y, int w, int h)
    {
        QWidget *control = buildField(page, name, x, y, w, h);
        Q_ASSERT(qobject_cast<W *>(control));
        return static_cast<W *>(control);
    }
    /// Whether @p filling puts @p field into its control.
    static bool fills(Filling filling, const SetteiField &field);

private:
    QWidget *buildField(QWidget *page, const QString &name, int x, int y, int w, int h);

    struct FieldControl
    {
        const SetteiField *field = nullptr;
        QWidget *control = nullptr;
    };
    std::vector<FieldControl> fields_; // in the order the page built them
};

/// Page 0: the welcome text, the template button and the read-me button.
class WelcomePage : public WizardPage
{
public:
    explicit WelcomePage(QWidget *page);

    /// Label24: テンプレートをロードする.
    LabelButton *templateButton() const { return label24_; }
    /// Label33: Read Meを読み込む.
    LabelButton *readmeButton() const { return label33_; }
    /// Label36: プロジェクトから読み込む.
    LabelButton *projectButton() const { return label36_; }
    /// Says on the page that the read-me at @p path was opened (Label35, in
    /// the credit line's place, its whole path in the tooltip); for a file
    /// not in the program's layout, that it was taken up, the tooltip saying
    /// what 更新する will add (@p takenUp, adoptionText()).
    void showOpened(const QString &path, const QString &takenUp = {});
    /// Label37: 行を選ぶ…, shown while the read-me opened was taken up, to
    /// untick lines taken as headings or facts.
    LabelButton *untickButton() const { return label37_; }

private:
    LabelButton *label24_ = nullptr;
    LabelButton *label33_ = nullptr;
    LabelButton *label36_ = nullptr;
    QLabel *label7_ = nullptr;
    QLabel *label35_ = nullptr;
    LabelButton *label37_ = nullptr;
};

/// Page 1 (タイトル設定１): author, title, version, date.
class TitleSettings1Page : public WizardPage
{
public:
    explicit TitleSettings1Page(QWidget *page);
};

/// Page 2 (タイトル設定２): Combo1 to Combo4, home page and mail address.
class TitleSettings2Page : public WizardPage
{
public:
    explicit TitleSettings2Page(QWidget *page);
};

/// Page 3 (項目の追加): the headings available (List1) and to write (List2)
/// and the section editor's buttons between them.
class SectionsPage : public WizardPage
{
public:
    explicit SectionsPage(QWidget *page);

    QListWidget *list1() const { return list1_; }
    QListWidget *list2() const { return list2_; }

    /// Makes the buttons migi, hidari, migimigi, hidahida and tuika run
    /// @p editor's edits, none of them once the program is ending.
    void connectEditor(SectionEditor *editor);

private:
    QWidget *page_ = nullptr;
    QListWidget *list1_ = nullptr;
    QListWidget *list2_ = nullptr;
};

/// Page 4 (その他): bracket, ruling line, file name, format, destination and
/// the template check box.
class OtherSettingsPage : public WizardPage
{
public:
    /// @p opened is the read-me last opened into the window, which the
    /// window keeps: a change of format comes back to its name.
    OtherSettingsPage(QWidget *page, const OpenedReadme &opened);
    void apply(const settei &s, Filling filling) override;

    QLineEdit *hozonsaki() const { return hozonsaki_; }
    /// Puts the format @p combo8 into Combo8 as the program's choice (the
    /// file name stays); a text that is no entry changes nothing.
    void setFormat(const QString &combo8);
    /// Label30: "...", the folder chooser.
    LabelButton *folderButton() const { return label30_; }

private:
    const OpenedReadme &opened_;
    QComboBox *combo7_ = nullptr;
    QComboBox *combo8_ = nullptr;
    /// The format Combo8 shows, and the one it showed before its latest
    /// change: a user's choice renames the file for that change.
    QString format_;
    QString previousFormat_;
    QLineEdit *hozonsaki_ = nullptr;
    LabelButton *label30_ = nullptr;
};

} // namespace tsuzuri
