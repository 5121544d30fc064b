#pragma once

// The wizard's five pages. Each builds its controls at the layout's places
// on the page widget it is given (Picture2_0 to Picture2_4) and reads and
// writes its own part of settei. The control names are explained in
// docs/glossary.md.

#include "document/settei.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace tsuzuri {

class LabelButton;
class SectionEditor;

/// What the controls are being filled from: a template carries fewer
/// fields than a read-me.
enum class Filling {
    Template, ///< the twelve single values and both lists; Combo5, Combo7, Combo8 and Check1 stay
    Readme,   ///< as a template, and Combo5, Combo7 and Combo8 too
};

class WizardPage
{
public:
    virtual ~WizardPage() = default;

    /// Fills the choice lists as the program starts.
    virtual void fillChoices() {}
    /// Copies this page's controls into @p s.
    virtual void gather(settei &s) const = 0;
    /// Puts this page's fields of @p s into the controls.
    virtual void apply(const settei &s, Filling filling) = 0;
};

/// Page 0: the welcome text, the template button and the read-me button.
class WelcomePage : public WizardPage
{
public:
    explicit WelcomePage(QWidget *page);
    void gather(settei &) const override {}
    void apply(const settei &, Filling) override {}

    /// Label24: テンプレートをロードする.
    LabelButton *templateButton() const { return label24_; }
    /// Label33: Read Meを読み込む.
    LabelButton *readmeButton() const { return label33_; }
    /// Says on the page that the read-me at @p path was opened (Label35, in
    /// the credit line's place, its whole path in the tooltip).
    void showOpened(const QString &path);

private:
    LabelButton *label24_ = nullptr;
    LabelButton *label33_ = nullptr;
    QLabel *label7_ = nullptr;
    QLabel *label35_ = nullptr;
};

/// Page 1 (タイトル設定１): author, title, version, date.
class TitleSettings1Page : public WizardPage
{
public:
    explicit TitleSettings1Page(QWidget *page);
    void gather(settei &s) const override;
    void apply(const settei &s, Filling filling) override;

private:
    QLineEdit *sakusya_ = nullptr;
    QLineEdit *title_ = nullptr;
    QLineEdit *ver_ = nullptr;
    QLineEdit *nitiji_ = nullptr;
};

/// Page 2 (タイトル設定２): Combo1 to Combo4, home page and mail address.
class TitleSettings2Page : public WizardPage
{
public:
    explicit TitleSettings2Page(QWidget *page);
    void fillChoices() override;
    void gather(settei &s) const override;
    void apply(const settei &s, Filling filling) override;

private:
    QComboBox *combos_[4] = {};
    QLineEdit *hp_ = nullptr;
    QLineEdit *mail_ = nullptr;
};

/// Page 3 (項目の追加): the headings available (List1) and to write (List2)
/// and the section editor's buttons between them.
class SectionsPage : public WizardPage
{
public:
    explicit SectionsPage(QWidget *page);
    void fillChoices() override;
    void gather(settei &s) const override;
    void apply(const settei &s, Filling filling) override;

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
    /// The destination box starts with @p defaultDestination.
    OtherSettingsPage(QWidget *page, const QString &defaultDestination);
    void fillChoices() override;
    void gather(settei &s) const override;
    void apply(const settei &s, Filling filling) override;

    QLineEdit *hozonsaki() const { return hozonsaki_; }
    /// Combo8: the read-me's format, one of its entries.
    QComboBox *combo8() const { return combo8_; }
    /// Puts the format @p combo8 into Combo8 as the program's choice (the
    /// file name stays); a text that is no entry changes nothing.
    void setFormat(const QString &combo8);
    /// Label30: "...", the folder chooser.
    LabelButton *folderButton() const { return label30_; }

private:
    QComboBox *combo5_ = nullptr;
    QComboBox *combo6_ = nullptr;
    QComboBox *combo7_ = nullptr;
    QComboBox *combo8_ = nullptr;
    /// The format Combo8 shows, and the one it showed before its latest
    /// change: a user's choice renames the file for that change.
    QString format_;
    QString previousFormat_;
    /// The read-me last opened into the page, whose name a change of format
    /// comes back to.
    OpenedReadme opened_;
    QLineEdit *hozonsaki_ = nullptr;
    LabelButton *label30_ = nullptr;
    QCheckBox *check1_ = nullptr;
};

} // namespace tsuzuri
