#pragma once

#include "document/kanryou.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/navigation.h"
#include "ui/questions.h"
#include "ui/wizardpages.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;

namespace tsuzuri {

class IconStaging;
class LivePreview;
class PreviewPlacement;
class ReadmeDrop;
class SectionEditor;
class WizardKeys;

/// Where the main window keeps its templates and which path rules Finish
/// follows. Tests give a folder of their own.
struct Form1Options
{
    QString programFolder;
    platform::PathRules rules;
    /// Says what 完了 wrote, before the program ends. Empty: showFinished(),
    /// a modal box; tests that do not look at the box record it here instead.
    std::function<void(QWidget *parent, const FinishedReport &)> finished;
    /// Builds pages 2 to 5 when something first needs them (次へ, プレビュー,
    /// a template or read-me loaded, a drop) instead of in the constructor,
    /// so that the window appears as quickly as a bare one and a start that
    /// ends on the first page (a look, a mistaken start) never pays for the
    /// other pages' controls; the window icon follows the first paint. The
    /// program starts so; a test that looks at the controls of a window it
    /// never showed builds them at once.
    bool buildPagesLater = false;

    /// The program's own folder and the rules of this system.
    static Form1Options native();
};

/// The wizard: a banner, five stacked pages and the buttons Preview, Back,
/// Next (Finish on the last page) and Cancel. Each input control is the
/// field of settei that bears its name, and carries that name as its
/// objectName; docs/glossary.md explains the names. The pages build and
/// fill their own controls (wizardpages.h), the questions and messages are
/// in questions.h; this class coordinates them. How it starts is in
/// wizardstart.h, its frame in wizardframe.h, its keys in wizardkeys.h, the
/// drops in readmedrop.h and where the preview opens in previewplacement.h.
///
/// Every handler must allow for the section editor: its moves let events
/// run while they work, so a click, a drop or the end of the program can
/// come in the middle of one. A handler therefore checks
/// platform::endRequested() on entry and again after anything that may
/// yield (an edit of the lists, a modal box or dialog, a Finish), and
/// returns at once when the program is ending.
class Form1 : public QWidget, private PageControls
{
    Q_OBJECT

public:
    explicit Form1(const Form1Options &options = Form1Options::native(), QWidget *parent = nullptr);
    ~Form1() override;

    /// The settings as the controls hold them now, with the read-me last
    /// opened into the window (settei::opened), which no control shows.
    settei gather() const;

    /// Puts the fields a template carries into the controls: the twelve
    /// single values and both lists. Combo5, Combo7, Combo8 and Check1 keep
    /// their contents, as a template load leaves them.
    void apply(const settei &s);

    /// Reads the template @p name into the controls, all or nothing: on
    /// failure the controls keep their contents and the result says why.
    platform::FileResult loadTemplate(const QString &name);

    /// Reads the read-me at @p path into the controls, all or nothing: the
    /// header values, Combo5, Combo6, both lists, hozonsaki, Combo7 and
    /// Combo8 (the file's format). On failure the controls keep their
    /// contents and the result says why.
    platform::FileResult loadReadme(const QString &path);
    /// loadReadme(), with a warning when the file cannot be opened. The
    /// button "Read Meを読み込む", a dropped file and the command line all
    /// come here.
    void loadReadmeOrWarn(const QString &path);

    /// Whether the settings differ from those the wizard started with or
    /// from those the template or read-me last loaded left: leaving or
    /// loading then asks first.
    bool changed() const;

    /// sakusei: plans what Finish would write for @p s (planFinish()) and
    /// shows it in the preview's Text1, from its top, created hidden when
    /// there is none: when a read-me that can be updated stands at the
    /// destination, its update, and the window's title says so. Returns
    /// the plan. The text box turns CR LF into its own line breaks, so the
    /// plan's bytes, not the box's contents, are what gets written.
    FinishPlan sakusei(const settei &s);

    /// Plans a shown preview anew from the controls as they are, as sakusei
    /// does, keeping the place its text is scrolled to. Nothing when there
    /// is no preview or it is hidden; never shows, hides or moves it. Runs
    /// when the live preview says the changes have settled.
    void refreshPreview();

    /// Builds pages 2 to 5, the section editor and what watches them now,
    /// when they are not yet built (Form1Options::buildPagesLater); every
    /// action that needs them calls it first. Gives the application its
    /// window icon then, unless it has one already.
    void ensurePages();
    bool pagesBuilt() const { return editor_ != nullptr; }

    qint16 page() const { return navigation_.page(); }
    /// Null until the pages are built.
    SectionEditor *editor() const { return editor_; }
    Form3 *form3() const { return form3_; }
    Form2 *form2() const { return form2_; }
    Form4 *form4() const { return form4_; }
    LivePreview *livePreview() const { return livePreview_; }
    const Form1Options &options() const { return options_; }

signals:
    /// A composition has gone into the preview's Text1 (Preview, Finish or
    /// the live preview).
    void composed();

protected:
    /// Escape that no control took is キャンセル (WizardKeys).
    void keyPressEvent(QKeyEvent *event) override;
    /// The close box: asks first when the settings were changed (leave()).
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFirstPage();
    void buildButtons();
    void watchPage(QWidget *picture);
    void fill(const settei &s, Filling filling);
    void showBeginnings();

    // PageControls
    void setPageVisible(int index, bool visible) override;
    void setBackEnabled(bool enabled) override;
    void setNextCaption(const QString &caption) override;

    void command1Click();
    void command2Click();
    void command3Click();
    void command4Click();
    void label24Click();
    void label30Click();
    void label33Click();
    // Label37: the lines of a read-me taken up that are not to be taken.
    void label37Click();
    bool finish();
    /// Whether the wizard may go without a word: nothing differs from the
    /// settings it started with or last loaded, or the user chose 終了する.
    bool leave();
    /// Whether a read-me or template may be loaded over the settings: at
    /// once when nothing was changed, otherwise when the user says so.
    bool mayReplaceInput();
    bool previewShowing() const;
    // The one way into the preview: @p plan shown, created hidden when
    // there is none, the live preview's wait cancelled, composed().
    void showPlan(const FinishPlan &plan, Form3::Placement placement);

    Form1Options options_;
    Navigation navigation_;

    /// Picture2_0 to Picture2_4, the pages' widgets, and the pages on them.
    QWidget *pictures_[Navigation::pageCount] = {};
    std::unique_ptr<WizardPage> pages_[Navigation::pageCount];
    WelcomePage *welcome_ = nullptr;
    OtherSettingsPage *otherSettings_ = nullptr;

    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
    QPushButton *command3_ = nullptr;
    QPushButton *command4_ = nullptr;

    /// The read-me last opened, carried into every gather(): Finish writes
    /// back to its name and keeps its ruling while Combo7 and Combo6 stay,
    /// and page 4's change of format comes back to its name. The one copy.
    OpenedReadme opened_;

    /// The read-mes as last read, and the destination's names as last
    /// listed: opening, the preview and Finish read and parse a file once
    /// while it stays as it was, and list a folder once while it stays.
    ReadmeReadings readings_;

    /// The settings as the wizard started, or as the template or read-me
    /// last loaded left them: leaving with these loses nothing typed.
    settei baseline_;

    WizardKeys *keys_ = nullptr;
    ReadmeDrop *drop_ = nullptr;
    IconStaging *icon_ = nullptr;
    SectionEditor *editor_ = nullptr;
    LivePreview *livePreview_ = nullptr;
    QPointer<Form2> form2_;
    QPointer<Form3> form3_;
    PreviewPlacement *previewPlacement_ = nullptr;
    QPointer<Form4> form4_;
};

} // namespace tsuzuri
