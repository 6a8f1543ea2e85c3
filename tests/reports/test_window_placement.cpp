#include "tests/support/shell/pane_machine.h"

#include "printing/print_mode_dialog.h"
#include "printing/report_output.h"
#include "reports/document_register.h"
#include "reports/expense_analysis.h"
#include "reports/movement_report.h"
#include "reports/partner_reports.h"
#include "shell/period_dialog.h"
#include "ui/pick_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Confirms the next period dialog as it proposes.
void confirmNextPeriod() {
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<PeriodDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
}

QRect availableArea(const QWidget* window) {
    return window->screen()->availableGeometry();
}

// The window's font is the reports' one, its commands lie at its left and "Закрыть" at its
// right end.
void checkFrame(const QWidget* window) {
    QCOMPARE(window->font().family(), QStringLiteral("Arial"));
    QCOMPARE(window->font().pixelSize(), 13);
    QVERIFY(window->font().bold());
    const auto* print = window->findChild<QToolButton*>(QStringLiteral("printButton"));
    const auto* close = window->findChild<QToolButton*>(QStringLiteral("closeButton"));
    QVERIFY(print && close);
    QVERIFY(print->mapTo(window, QPoint(0, 0)).x() < window->width() / 2);
    const int closeRight = close->mapTo(window, QPoint(close->width(), 0)).x();
    QVERIFY2(closeRight > window->width() - 30, qPrintable(QString::number(closeRight)));
}

using WindowOpener = std::function<QWidget*()>;

template <class Report> WindowOpener newReport() {
    return [] {
        auto* window = new Report;
        confirmNextPeriod();
        window->execute({ReportMode::New, 0, 0});
        return static_cast<QWidget*>(window);
    };
}

// Runs a modal window until it is closed.
using ModalRun = std::function<void()>;

// A page with a line of text, for the preview.
printing::PaintedPage textPage() {
    return {printing::PageSetup{}, [](QPainter& painter, const QRectF& area) {
                painter.drawText(area, QStringLiteral("Предварительный просмотр"));
            }};
}

} // namespace

Q_DECLARE_METATYPE(WindowOpener)
Q_DECLARE_METATYPE(ModalRun)

// Where the maximised windows open on an X server without a window manager, which maximizes
// nothing itself: each fills the screen's available area.
class TestWindowPlacement : public QObject {
    Q_OBJECT

    std::unique_ptr<PaneMachine> m_machine;

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_machine = std::make_unique<PaneMachine>(BookKind::CashDesk, QStringLiteral("Касса"));
        m_machine->start();
    }

    void cleanupTestCase() { m_machine.reset(); }

    void theMainWindowFillsTheScreen() {
        QWidget* main = m_machine->main.get();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(main->isMaximized());
        QTRY_COMPARE(main->frameGeometry(), availableArea(main));
    }

    void modalWindowsFillTheScreen_data() {
        QTest::addColumn<ModalRun>("run");
        QTest::addColumn<bool>("preview");
        QTest::newRow("print preview")
            << ModalRun([] { printing::previewPage(MainWindowBase::current(), textPage()); })
            << true;
        QTest::newRow("pick dialog") << ModalRun([] {
            PickDialog::create(DataStore::instance().database(), MainWindowBase::current())
                ->execute({}, {});
        }) << false;
        QTest::newRow("print-mode dialog of more forms than fit") << ModalRun([] {
            QStringList forms;
            for (int i = 0; i < 100; ++i)
                forms << QStringLiteral("Форма %1").arg(i);
            PrintModeDialog dialog(MainWindowBase::current(), forms);
            dialog.execute(0, [](PrintModeDialog&) {});
        }) << false;
    }
    void modalWindowsFillTheScreen() {
        QFETCH(ModalRun, run);
        QFETCH(bool, preview);
        QRect shown;
        qreal zoom = 0;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> window = QApplication::activeModalWidget();
            if (!window)
                return;
            static_cast<void>(
                QTest::qWaitFor([&] { return window->frameGeometry() == availableArea(window); }));
            shown = window->frameGeometry();
            if (auto* preview = window->findChild<QPrintPreviewWidget*>())
                zoom = preview->zoomFactor();
            window->close();
        });
        run();
        QCOMPARE(shown, availableArea(m_machine->main.get()));
        // The preview fits its page to the window: readable, not a speck in a strip.
        if (preview)
            QVERIFY2(zoom > 0.5, qPrintable(QString::number(zoom)));
    }

    void reportWindowsFillTheScreen_data() {
        QTest::addColumn<WindowOpener>("open");
        QTest::newRow("movement") << newReport<MovementReport>();
        QTest::newRow("payers") << newReport<PayersReport>();
        QTest::newRow("recipients") << newReport<RecipientsReport>();
        QTest::newRow("register") << WindowOpener([] {
            confirmNextPeriod();
            return static_cast<QWidget*>(DocumentRegister::open());
        });
    }
    void reportWindowsFillTheScreen() {
        QFETCH(WindowOpener, open);
        QPointer<QWidget> window = open();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->isMaximized());
        QTRY_COMPARE(window->frameGeometry(), availableArea(window));
        checkFrame(window);
        window->close();
        QTRY_VERIFY(!window);
    }

    // The analysis, and the chart over it.
    void theAnalysisAndItsChartFillTheScreen() {
        ExpenseAnalysis analysis(m_machine->main.get(), datetime::encodeDate(2024, 3, 1));
        QRect analysisShown;
        QRect chartShown;
        bool framed = false;
        QTimer::singleShot(0, [&] {
            // The places are compared once the analysis has ended.
            static_cast<void>(QTest::qWaitFor(
                [&] { return analysis.frameGeometry() == availableArea(&analysis); }));
            analysisShown = analysis.frameGeometry();
            [&] {
                checkFrame(&analysis);
                framed = true;
            }();
            analysis.chartAction()->trigger();
            QWidget* chart = analysis.chartWindow();
            if (chart) {
                static_cast<void>(QTest::qWaitFor(
                    [&] { return chart->frameGeometry() == availableArea(chart); }));
                chartShown = chart->frameGeometry();
                chart->close();
            }
            analysis.closeAction()->trigger();
        });
        analysis.execute();
        QCOMPARE(analysisShown, availableArea(&analysis));
        QVERIFY(framed);
        QCOMPARE(chartShown, availableArea(&analysis));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
