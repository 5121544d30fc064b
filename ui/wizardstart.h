#pragma once

// How the wizard starts. The window has to appear as quickly as a bare one,
// so at first it holds only what the first page shows: pages 2 to 5 and the
// section editor are built by buildLaterPages() when an action first needs
// them (Form1::ensurePages()), and the program's icon, whose sizes take a
// moment to decode, waits for the window's first paint (IconStaging). A
// start that ends on the first page never pays for the rest.

#include "ui/navigation.h"

#include <QObject>

#include <memory>

class QWidget;

namespace tsuzuri {

class OtherSettingsPage;
class SectionEditor;
class SectionsPage;
class WizardPage;
struct OpenedReadme;

/// Gives the application the program's icon, unless it has one: on
/// give(), or in the moment after the window's first paint.
class IconStaging : public QObject
{
public:
    /// With @p afterPaint, the icon follows @p window's first paint;
    /// otherwise only give() gives it.
    IconStaging(QWidget *window, bool afterPaint);

    /// Gives the icon now, and no longer after the paint.
    void give();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    /// Set while the icon waits for the first paint.
    bool afterPaint_;
};

/// Pages 2 to 5 as buildLaterPages() built them, and their section editor.
struct LaterPages
{
    SectionsPage *sections = nullptr;
    OtherSettingsPage *otherSettings = nullptr;
    SectionEditor *editor = nullptr;
};

/// Builds pages 2 to 5 into @p pages on @p pictures 1 to 4, in page order
/// after the first page and the buttons (only one page shows at a time, so
/// Tab still goes from 次へ into the page that shows and from the page's
/// last control to キャンセル); the layout's hidden list box List3 and the
/// section editor, on @p window; then the choices of every page, the first
/// one's too. Page 5 reads the read-me last opened from @p opened.
LaterPages buildLaterPages(QWidget *window, QWidget *const (&pictures)[Navigation::pageCount],
                           std::unique_ptr<WizardPage> (&pages)[Navigation::pageCount],
                           const OpenedReadme &opened);

} // namespace tsuzuri
