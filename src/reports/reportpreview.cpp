/*
 * Shows a laid-out report in a modal dialog one page at a time, paints pages into screen images at
 * the current zoom, and prints them. The constructor builds the toolbar and widgets and ends by
 * applying fit-width zoom. Every page or zoom change goes through goToPage or applyZoom to
 * showCurrent, which takes its image from pageImage and queues paintAhead for the following page.
 * pageImage keeps a most-recently-used deque of images keyed by page and dpi, drops images of any
 * other dpi and trims the rest by total bytes. printPages paints the same laid-out pages through
 * paintPage onto a printer, or into a SafeFile when a file is named.
 */
#include "reports/reportpreview.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "reports/reportlayout.h"
#include "reports/reportwriter.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brevanta
{

namespace
{

// Also subtracted twice from the viewport in fitZoom, so a fitted page keeps this margin on both
// sides.
constexpr int kGap = 12; // grey border around the page, in pixels
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8;
// zoomIn multiplies and zoomOut divides: 1.0 becomes 1.25, then 1.5625; zoomOut from 1.0 gives
// 0.8.
constexpr double kZoomStep = 1.25;

// Restores the cursor when the scope ends, also when an error leaves it.
struct BusyCursor {
    // Each instance pushes one wait cursor on Qt's override stack and its destructor pops exactly
    // that one.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// The page as painted, on grey, centred in the scroll area.
class ReportPageView : public QWidget
{
public:
    // paintEvent fills the whole rectangle itself, so no background fill is needed.
    explicit ReportPageView(QWidget *parent) : QWidget(parent) { setAutoFillBackground(false); }

    // The minimum size is the logical image size plus the gap on each side: a 1600x2262 image at
    // ratio 2 gives 800x1131 and a minimum of 824x1155. The resizable scroll area then shows
    // scroll bars when that exceeds the viewport. goToPage and applyZoom read an empty minimum
    // size as nothing shown yet.
    void setImage(const QImage &image)
    {
        m_image = image;
        const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
        setMinimumSize(logical + QSize(2 * kGap, 2 * kGap));
        update();
    }

protected:
    // The shadow is drawn before the image and offset 3 px, so only its right and bottom edges
    // show beside the page.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (m_image.isNull())
            return;
        const QSizeF logical = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        // Centred horizontally but never closer than the gap: width 1000 with an 800 px page gives
        // x = 100, width 700 gives x = 12.
        const QPointF topLeft(std::max<double>(kGap, (width() - logical.width()) / 2), kGap);
        painter.fillRect(QRectF(topLeft + QPointF(3, 3), logical), QColor(0, 0, 0, 90));
        painter.drawImage(topLeft, m_image);
    }

private:
    QImage m_image;
};

ReportPreview::ReportPreview(const ReportLayout &report, QWidget *parent)
    : QDialog(parent), m_report(report), m_printer(QPrinter::HighResolution)
{
    const ReportTemplate &t = report.reportTemplate();
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(t.title);
    setModal(true);

    // With a full page the painter's origin is the paper's corner, not the printable area, so page
    // millimetres map straight onto the paper.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(report.pageLayout());
    m_printer.setDocName(t.title);

    auto *bar = m_toolBar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The member addAction also registers each action on the dialog, which makes its shortcut work
    // anywhere in the window.
    connect(addAction(tr("Print"), QStringLiteral("PreviewPrint"), QKeySequence::Print), &QAction::triggered, this,
            &ReportPreview::print);
    connect(addAction(tr("Page setup"), QStringLiteral("PreviewPageSetup")), &QAction::triggered, this,
            &ReportPreview::pageSetup);
    m_exportAction = addAction(tr("Export"), QStringLiteral("PreviewExport"));
    // The lambda reads m_current when triggered, so the page passed is the one shown at that
    // moment.
    connect(m_exportAction, &QAction::triggered, this, [this] { emit exportRequested(m_current); });
    // At this point the dialog holds only the three file actions, so only they go before the first
    // separator.
    QList<QAction *> fileActions = actions();
    bar->addActions(fileActions);
    bar->addSeparator();

    const QList<QAction *> zoomActions = {
        addAction(tr("Zoom out"), QStringLiteral("PreviewZoomOut"), QKeySequence::ZoomOut),
        addAction(tr("Zoom in"), QStringLiteral("PreviewZoomIn"), QKeySequence::ZoomIn),
        addAction(tr("Fit width"), QStringLiteral("PreviewFitWidth")),
        addAction(tr("Whole page"), QStringLiteral("PreviewWholePage")),
    };
    connect(zoomActions[0], &QAction::triggered, this, &ReportPreview::zoomOut);
    connect(zoomActions[1], &QAction::triggered, this, &ReportPreview::zoomIn);
    connect(zoomActions[2], &QAction::triggered, this, &ReportPreview::fitWidth);
    connect(zoomActions[3], &QAction::triggered, this, &ReportPreview::wholePage);
    bar->addActions(zoomActions);
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setObjectName(QStringLiteral("PreviewZoom"));
    // Wide enough for any label up to "800 %", so the toolbar does not shift as the zoom text
    // changes.
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomLabel);
    bar->addSeparator();

    const QList<QAction *> pageActions = {
        addAction(tr("First"), QStringLiteral("PreviewFirst"), QKeySequence::MoveToStartOfDocument),
        addAction(tr("Previous"), QStringLiteral("PreviewPrevious"), QKeySequence::MoveToPreviousPage),
        addAction(tr("Next"), QStringLiteral("PreviewNext"), QKeySequence::MoveToNextPage),
        addAction(tr("Last"), QStringLiteral("PreviewLast"), QKeySequence::MoveToEndOfDocument),
    };
    connect(pageActions[0], &QAction::triggered, this, &ReportPreview::firstPage);
    connect(pageActions[1], &QAction::triggered, this, &ReportPreview::previousPage);
    connect(pageActions[2], &QAction::triggered, this, &ReportPreview::nextPage);
    connect(pageActions[3], &QAction::triggered, this, &ReportPreview::lastPage);
    // First and Previous go before the page box and Next and Last after it.
    bar->addActions(pageActions.mid(0, 2));
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("PreviewPageNumber"));
    // The box counts pages from 1 while m_current counts from 0; the valueChanged handler
    // subtracts 1.
    m_pageBox->setRange(1, pageCount());
    // Without tracking, valueChanged fires only on Enter or focus loss, so typing "120" does not
    // lay out pages 1 and 12 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAccelerated(true);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(tr("of %1").arg(QLocale().toString(pageCount())), bar);
    m_pageCount->setObjectName(QStringLiteral("PreviewPageCount"));
    m_pageCount->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageCount);
    bar->addActions(pageActions.mid(2));
    connect(m_pageBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { goToPage(n - 1); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewPages"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view = new ReportPageView(m_scroll);
    m_view->setObjectName(QStringLiteral("PreviewPage"));
    m_scroll->setWidget(m_view);
    // The viewport filter handles resizes for refitting and wheel events for zoom and page
    // turning; the page box and its children are filtered for page-key overrides.
    m_scroll->viewport()->installEventFilter(this);
    m_pageBox->installEventFilter(this);
    for (QObject *part : m_pageBox->children())
        part->installEventFilter(this);

    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("PreviewClose"));
    // Keeps Enter, pressed in the page box to jump to a page, from pressing Close.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(bottom);

    resize(t.landscape ? QSize(1100, 820) : QSize(860, 960));
    // Before the window is shown fitZoom estimates from the dialog size. If the fit comes out as
    // the initial 1, applyZoom still paints because nothing is shown yet.
    applyZoom(fitZoom(ZoomMode::FitWidth), ZoomMode::FitWidth);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setExportMenu(QMenu *menu)
{
    // Passing the menu's own window flags keeps it a popup while the preview becomes its owner.
    menu->setParent(this, menu->windowFlags());
    m_exportAction->setMenu(menu);
    // With an instant popup a click opens the menu straight away and the button's own action is
    // not triggered.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_exportAction)))
        button->setPopupMode(QToolButton::InstantPopup);
}

QAction *ReportPreview::addAction(const QString &text, const QString &name, const QKeySequence &key)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Window context makes the shortcut active whenever any widget of the preview has focus.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    QDialog::addAction(action);
    return action;
}

int ReportPreview::pageCount() const
{
    return m_report.pageCount();
}

void ReportPreview::goToPage(int index)
{
    // Requests past either end land on the first or last page, so nextPage on the last page
    // changes nothing. The early return is skipped on the first show, when the view's minimum size
    // is still empty.
    index = std::clamp(index, 0, pageCount() - 1);
    if (index == m_current && !m_view->minimumSize().isEmpty())
        return;
    m_current = index;
    showCurrent();
}

double ReportPreview::baseDpi() const
{
    // Falls back to 96 when the widget reports no logical dpi.
    return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

double ReportPreview::fitZoom(ZoomMode mode) const
{
    // A4 portrait at 96 dpi is about 793.7 by 1122.5 pixels at 100 %.
    const QSizeF page = m_report.pageSize() / 25.4 * baseDpi(); // pixels at 100 %
    QSize room = m_scroll->viewport()->size();
    // Before the window is shown the viewport has no size yet: use the room the window will give it.
    if (!m_scroll->isVisible())
        room = size() - QSize(40, 90);
    // The width leaves room for a vertical scroll bar: an 820 px viewport with a 17 px bar gives
    // (820 − 24 − 17) / 793.7 ≈ 0.98.
    const double w = (room.width() - 2 * kGap - m_scroll->verticalScrollBar()->sizeHint().width()) / page.width();
    const double h = (room.height() - 2 * kGap) / page.height();
    // Whole page takes the smaller of the two fits so both dimensions fit.
    const double z = mode == ZoomMode::WholePage ? std::min(w, h) : w;
    return std::clamp(z, kMinZoom, kMaxZoom);
}

void ReportPreview::applyZoom(double factor, ZoomMode mode)
{
    m_mode = mode;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // The label and mode are updated even when the factor is unchanged; repainting happens only on
    // a real change or when nothing is shown yet.
    const bool changed = std::abs(factor - m_zoom) > 1e-6;
    m_zoom = factor;
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(std::lround(m_zoom * 100)));
    if (changed || m_view->minimumSize().isEmpty())
        showCurrent();
}

void ReportPreview::setZoom(double factor)
{
    applyZoom(factor, ZoomMode::Fixed);
}

void ReportPreview::zoomIn()
{
    applyZoom(m_zoom * kZoomStep, ZoomMode::Fixed);
}

void ReportPreview::zoomOut()
{
    applyZoom(m_zoom / kZoomStep, ZoomMode::Fixed);
}

void ReportPreview::fitWidth()
{
    applyZoom(fitZoom(ZoomMode::FitWidth), ZoomMode::FitWidth);
}

void ReportPreview::wholePage()
{
    applyZoom(fitZoom(ZoomMode::WholePage), ZoomMode::WholePage);
}

const QImage &ReportPreview::pageImage(int index)
{
    // Device pixels per inch: 96 dpi at 125 % on a ratio-2 screen gives 240.
    const double ratio = devicePixelRatioF();
    const double dpi = baseDpi() * m_zoom * ratio;
    // A hit is moved to the front so the back stays the least recently used entry.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->page != index || std::abs(it->dpi - dpi) > 1e-6)
            continue;
        if (it != m_cache.begin()) {
            Painted hit = std::move(*it);
            m_cache.erase(it);
            m_cache.push_front(std::move(hit));
        }
        // The returned reference stays valid only until the next pageImage call, which can move or
        // drop entries; callers copy it.
        return m_cache.front().image;
    }

    const QSizeF mm = m_report.pageSize();
    // A4 at 240 dpi gives 210 / 25.4 × 240 ≈ 1984 by 297 / 25.4 × 240 ≈ 2806 pixels.
    QImage image((mm / 25.4 * dpi).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre from dpi: 240 / 0.0254 ≈ 9449.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    {
        // The painter ends at the closing brace, before the image's ratio changes and it is moved
        // into the cache.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        paintPage(painter, m_report.page(index), dpi);
    }
    // Painting ran in device pixels; the ratio lets the view divide back to the logical size.
    image.setDevicePixelRatio(ratio);

    // Painted pages of another zoom are of no more use.
    const qint64 bytes = image.sizeInBytes();
    m_cache.push_front({index, dpi, std::move(image)});
    m_cacheBytes += bytes;
    // Starts after the new front entry and removes every entry of another dpi, so the cache holds
    // only pages of the current zoom and screen ratio.
    for (auto it = m_cache.begin() + 1; it != m_cache.end();) {
        if (std::abs(it->dpi - dpi) > 1e-6) {
            m_cacheBytes -= it->image.sizeInBytes();
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
    // Evicts from the back until under the limit but never the new page, which is kept even when
    // it alone exceeds it. A4 at 240 dpi is 1984 × 2806 × 4 ≈ 22.3 MB, so three such pages fit in
    // 64 MiB.
    while (m_cache.size() > 1 && m_cacheBytes > kCacheBytes) {
        m_cacheBytes -= m_cache.back().image.sizeInBytes();
        m_cache.pop_back();
    }
    return m_cache.front().image;
}

QImage ReportPreview::renderCurrentPage()
{
    return pageImage(m_current);
}

void ReportPreview::showCurrent()
{
    m_view->setImage(pageImage(m_current));
    {
        // Setting the value would emit valueChanged and re-enter goToPage; the blocker suppresses
        // that.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(m_current + 1);
    }
    // The next page is painted while the window waits for the user.
    if (!m_aheadQueued && m_current + 1 < pageCount()) {
        m_aheadQueued = true;
        QTimer::singleShot(0, this, &ReportPreview::paintAhead);
    }
}

void ReportPreview::paintAhead()
{
    // Cleared first so a later showCurrent can queue again; the visibility check skips painting
    // after the dialog has closed.
    m_aheadQueued = false;
    if (m_current + 1 < pageCount() && isVisible()) {
        const int shown = m_current;
        pageImage(m_current + 1);
        // Touching the shown page after the next one keeps the next one nearer the back, so
        // eviction drops it first.
        pageImage(shown); // the shown page stays the most recent
    }
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The page box would take the page keys (Ctrl+Home, Ctrl+End, Page Up,
    // Page Down) for its own text and steps: they stay the preview's.
    if (event->type() == QEvent::ShortcutOverride && (watched == m_pageBox || watched->parent() == m_pageBox)) {
        // Ignoring the override and consuming the event stops the page box from claiming the key,
        // so Qt resolves it as the window shortcut of the page actions.
        const auto *key = static_cast<QKeyEvent *>(event);
        for (QKeySequence::StandardKey k : {QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
                                            QKeySequence::MoveToPreviousPage, QKeySequence::MoveToNextPage})
            if (key->matches(k)) {
                event->ignore();
                return true;
            }
    }
    if (watched == m_scroll->viewport()) {
        // In fixed mode the zoom stays and only the scroll bars adjust to the new size.
        if (event->type() == QEvent::Resize && m_mode != ZoomMode::Fixed) {
            applyZoom(fitZoom(m_mode), m_mode);
        } else if (event->type() == QEvent::Wheel) {
            // Scrolling past a page's end turns to the next page.
            auto *wheel = static_cast<QWheelEvent *>(event);
            QScrollBar *bar = m_scroll->verticalScrollBar();
            const int dy = wheel->angleDelta().y();
            // Ctrl with the wheel zooms one step per event and is consumed so the view does not
            // also scroll.
            if (wheel->modifiers() & Qt::ControlModifier) {
                dy > 0 ? zoomIn() : zoomOut();
                return true;
            }
            // A negative delta scrolls down: at the bottom of a page it turns to the next one and
            // starts at its top; the opposite case starts the previous page at its bottom.
            if (dy < 0 && bar->value() == bar->maximum() && m_current + 1 < pageCount()) {
                nextPage();
                bar->setValue(bar->minimum());
                return true;
            }
            if (dy > 0 && bar->value() == bar->minimum() && m_current > 0) {
                previousPage();
                bar->setValue(bar->maximum());
                return true;
            }
        }
    }
    // Everything else takes the dialog's normal filtering.
    return QDialog::eventFilter(watched, event);
}

int ReportPreview::printPages(QPrinter &printer)
{
    const int count = pageCount();
    std::vector<int> pages;
    // The current page prints only the shown one; a page range is 1-based, and any other setting
    // prints all pages. A range "2-3" gives indices 1 and 2.
    if (printer.printRange() == QPrinter::CurrentPage) {
        pages.push_back(m_current);
    } else {
        const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
        for (int i = 0; i < count; ++i)
            if (ranges.isEmpty() || ranges.contains(i + 1))
                pages.push_back(i);
    }
    // With no pages nothing is opened and no file is touched.
    if (pages.empty())
        return 0;

    const BusyCursor busy;
    // A file printed to is written beside its place and takes it only when
    // every page is in it: a cancelled or failed run leaves an old file as it was.
    const QString target = printer.outputFileName();
    std::unique_ptr<SafeFile> file;
    if (!target.isEmpty()) {
        file = std::make_unique<SafeFile>(target, [](const QString &name, const QString &reason) {
            return AppError(tr("The report cannot be printed to the file \"%1\": %2").arg(name, reason));
        });
        file->begin();
        // The printer's output name is switched to the part path; RestoreName puts the user's name
        // back on every exit, so the print dialog shows the chosen file next time.
        printer.setOutputFileName(file->partPath());
    }
    struct RestoreName {
        QPrinter &printer;
        QString name;
        ~RestoreName()
        {
            if (!name.isEmpty())
                printer.setOutputFileName(name);
        }
    } restoreName{printer, target};
    QPainter painter;
    // The error names the file when printing to one, otherwise the printer.
    if (!painter.begin(&printer)) {
        const QString where = target.isEmpty() ? printer.printerName() : target;
        throw AppError(tr("The report cannot be printed: the printer \"%1\" could not be opened.").arg(where));
    }
    const double dpi = printer.resolution();
    const QSizeF page = m_report.pageSize() / 25.4 * dpi;
    const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    // Pages are only ever shrunk: A4 on Letter paper (215.9 × 279.4 mm) gives min(1, 1.028, 0.941)
    // = 0.941.
    const double scale = std::min({1.0, paper.width() / page.width(), paper.height() / page.height()});
    bool first = true;
    const std::unique_ptr<WorkProgress> work = prompter().progress(tr("Printing"));
    const int total = static_cast<int>(pages.size());
    int done = 0;
    for (int index : pages) {
        // Every page after the first needs a new sheet; a refusal reports the page counting from
        // 1.
        if (!first && !printer.newPage())
            throw AppError(
                tr("The report could not be printed completely: the printer refused page %1.").arg(index + 1));
        first = false;
        // Save and restore keep the scale from compounding from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, m_report.page(index), dpi);
        painter.restore();
        // The progress step returns false when the user stops the printing.
        if (!work->step(++done, total)) {
            // Stopped: the job is dropped, and the new file goes with it.
            printer.abort();
            painter.end();
            throw Cancelled(tr("The printing"));
        }
    }
    // A failing end means the job was not completed, so the file is committed only after it
    // succeeds.
    if (!painter.end())
        throw AppError(tr("The report could not be printed completely."));
    if (file)
        file->commit();
    return static_cast<int>(pages.size());
}

void ReportPreview::print()
{
    QPrintDialog dialog(&m_printer, this);
    // Limits the range the dialog accepts to the report's pages.
    dialog.setMinMax(1, pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A cancel is silent; any AppError is shown to the user and the dialog stays open.
    try {
        printPages(m_printer);
    } catch (const Cancelled &) {
        // The user stopped it; nothing more to say.
    } catch (const AppError &e) {
        prompter().error(e.message());
    }
}

void ReportPreview::pageSetup()
{
    // Changes only the printer's paper for later printing; the screen pages use the report's own
    // page size.
    QPageSetupDialog dialog(&m_printer, this);
    dialog.exec();
}

} // namespace brevanta
