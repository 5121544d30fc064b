#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tsuzuri {

/// What the page navigation does to the window: the five pages, Back's
/// enabled state and Next's caption. The window implements it on its
/// controls; tests record the calls.
class PageControls
{
public:
    virtual ~PageControls() = default;
    virtual void setPageVisible(int index, bool visible) = 0;
    virtual void setBackEnabled(bool enabled) = 0;
    virtual void setNextCaption(const QString &caption) = 0;
};

/// The wizard's page counter and the Next and Back steps. The counter is
/// 16 bits wide and stops at 32,767; values past the last page (4) come only
/// from a Finish that returned.
class Navigation
{
public:
    static constexpr int pageCount = 5;
    static constexpr int lastPage = pageCount - 1;

    explicit Navigation(PageControls &controls) : controls_(controls) {}

    qint16 page() const { return page_; }

    /// picvisi: hides the five pages in ascending order.
    void picvisi();

    /// The Next button. Past the last page it shows the last page and runs
    /// @p finish; when that returns false (the program ended) nothing more
    /// is done, otherwise the raised counter stays.
    void next(const std::function<bool()> &finish);

    /// The Back button. Past the last page no page is shown.
    void back();

    static QString nextCaption() { return QStringLiteral("次へ"); }
    static QString finishCaption() { return QStringLiteral("完了"); }

private:
    PageControls &controls_;
    qint16 page_ = 0;
};

} // namespace tsuzuri
