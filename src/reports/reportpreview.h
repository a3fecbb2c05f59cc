#pragma once

#include <QDialog>
#include <QImage>
#include <QPrinter>

#include <deque>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace brevanta
{

class ReportLayout;
class ReportPageView;

// The modal preview of a laid-out report. It lays out and paints only the
// page it shows (the next one is painted ahead while the window is idle),
// and keeps a few painted pages of bounded total size, so a report of
// 100,000 records opens on its first page at once and memory does not grow
// with the page count. Offers print, page setup, zoom, page navigation and
// export (handed to whoever listens to exportRequested).
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, FitWidth, WholePage };

    explicit ReportPreview(const ReportLayout &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    // The page shown, from 0.
    int currentPage() const { return m_current; }
    // Shows the page (clamped to the report's pages).
    void goToPage(int index);
    void firstPage() { goToPage(0); }
    void previousPage() { goToPage(m_current - 1); }
    void nextPage() { goToPage(m_current + 1); }
    void lastPage() { goToPage(pageCount() - 1); }

    // 1 is the page's real size on the screen.
    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double factor);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void wholePage();

    // The shown page as painted for the screen (painted now when not yet).
    QImage renderCurrentPage();
    // How many painted pages are kept, and their bytes.
    int cachedPages() const { return static_cast<int>(m_cache.size()); }
    qint64 cachedBytes() const { return m_cacheBytes; }

    // The printer the preview prints on, set up for the report's A4 pages.
    QPrinter &printer() { return m_printer; }
    // Prints the pages of the printer's range (all, the pages listed or the
    // shown page), each scaled down when the paper is smaller than the page;
    // returns the number of pages printed. Throws AppError when the printer
    // cannot be opened.
    int printPages(QPrinter &printer);
    // The print dialog, then the printing; a failure is shown as an error.
    void print();
    void pageSetup();

    // The formats the Export button offers (the preview takes the menu);
    // without one the button only emits exportRequested.
    void setExportMenu(QMenu *menu);

    static constexpr qint64 kCacheBytes = 64LL * 1024 * 1024;

signals:
    // The user asked to export the report; currentPage is the page shown (from 0).
    void exportRequested(int currentPage);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addAction(const QString &text, const QString &name, const QKeySequence &key = {});
    double baseDpi() const;
    double fitZoom(ZoomMode mode) const;
    void applyZoom(double factor, ZoomMode mode);
    const QImage &pageImage(int index);
    void showCurrent();
    void paintAhead();

    const ReportLayout &m_report;
    QPrinter m_printer;
    int m_current = 0;
    double m_zoom = 1;
    ZoomMode m_mode = ZoomMode::FitWidth;

    struct Painted {
        int page;
        double dpi;
        QImage image;
    };
    std::deque<Painted> m_cache; // most recently used first
    qint64 m_cacheBytes = 0;

    QToolBar *m_toolBar = nullptr;
    QAction *m_exportAction = nullptr;
    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QLabel *m_zoomLabel = nullptr;
    bool m_aheadQueued = false;
};

} // namespace brevanta
