#include "ui/wizardstart.h"

#include "platform/programend.h"
#include "ui/artwork.h"
#include "ui/sectioneditor.h"
#include "ui/windowsupport.h"
#include "ui/wizardpages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace tsuzuri {

IconStaging::IconStaging(QWidget *window, bool afterPaint)
    : QObject(window), window_(window), afterPaint_(afterPaint)
{
    window_->installEventFilter(this);
}

void IconStaging::give()
{
    afterPaint_ = false;
    // The program's icon, for all its windows: the frames take it in the
    // moment after the first page shows, which decoding its sizes would
    // otherwise hold back.
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(programIcon());
}

bool IconStaging::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Paint && afterPaint_) {
        afterPaint_ = false;
        // Queued: this paint reaches the screen first.
        QTimer::singleShot(0, this, [this] {
            if (!platform::endRequested())
                give();
        });
    }
    return QObject::eventFilter(watched, event);
}

LaterPages buildLaterPages(QWidget *window, QWidget *const (&pictures)[Navigation::pageCount],
                           std::unique_ptr<WizardPage> (&pages)[Navigation::pageCount],
                           const OpenedReadme &opened)
{
    LaterPages later;
    pages[1] = std::make_unique<TitleSettings1Page>(pictures[1]);
    pages[2] = std::make_unique<TitleSettings2Page>(pictures[2]);
    auto sections = std::make_unique<SectionsPage>(pictures[3]);
    later.sections = sections.get();
    pages[3] = std::move(sections);
    auto otherSettings = std::make_unique<OtherSettingsPage>(pictures[4], opened);
    later.otherSettings = otherSettings.get();
    pages[4] = std::move(otherSettings);

    // The layout's hidden list box, below the client area and never shown.
    // The section editor takes a moved heading straight out of its list and
    // keeps no scratch copy, so it stays empty.
    place(new QListWidget(window), u"List3"_s, 136, 240, 73, 16)->hide();
    later.editor =
        new SectionEditor(later.sections->list1(), later.sections->list2(), window, window);
    later.sections->connectEditor(later.editor);

    for (const auto &page : pages)
        page->fillChoices();
    return later;
}

} // namespace tsuzuri
