#include "tests/support/shell/pane_machine.h"

#include "documents/payment_type_lookup.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kIncome = 1;
// Growths of a drag that ends at a bound: the smallest height, the screen's edge.
constexpr int kToSmallest = INT_MIN;
constexpr int kToScreenEdge = INT_MAX;

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// Where a lookup opens on a real X server: its filter edit lies exactly over the anchor edit,
// the list hangs below it, or stands above it when the screen ends before the pop-up would; and
// how its grip sizes it.
class TestLookupPlacement : public QObject {
    Q_OBJECT

    std::unique_ptr<PaneMachine> m_machine;

    // A window of its own at top on the screen, with an anchor edit in it.
    struct Form {
        QWidget window;
        QLineEdit* anchor = new QLineEdit(&window);
        explicit Form(int top) {
            window.setWindowFlags(Qt::FramelessWindowHint);
            anchor->setGeometry(0, 0, 300, 26);
            window.setGeometry(100, top, 300, 26);
            window.show();
        }
    };

    // A payment-type lookup shown over the anchor of a form at top.
    static PaymentTypeLookup* openAt(Form& form) {
        if (!QTest::qWaitForWindowExposed(&form.window))
            return nullptr;
        auto* lookup = new PaymentTypeLookup(form.anchor);
        lookup->setPaymentType(kIncome);
        lookup->popUp(form.anchor, QString());
        if (!QTest::qWaitForWindowExposed(lookup))
            return nullptr;
        return lookup;
    }

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_machine = std::make_unique<PaneMachine>(BookKind::BankAccount, QStringLiteral("Книга"));
        m_machine->start();
    }

    void cleanupTestCase() { m_machine.reset(); }

    void opensBelowOrAbove_data() {
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("above");
        // room: from the anchor's top to the screen's bottom, against the pop-up's height
        QTest::newRow("far from the bottom") << 600 << false;
        QTest::newRow("just room enough") << 1 << false;
        QTest::newRow("the bottom at the pop-up's end") << 0 << true;
        QTest::newRow("near the bottom") << -100 << true;
    }

    void opensBelowOrAbove() {
        QFETCH(int, room);
        QFETCH(bool, above);
        // The pop-up's height, from one that opens at the top of the screen.
        Form top(0);
        QPointer<PaymentTypeLookup> probe = openAt(top);
        QVERIFY(probe);
        const int height = probe->height();
        probe->close();

        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Form form(screen.bottom() + 1 - height - room);
        QPointer<PaymentTypeLookup> lookup = openAt(form);
        QVERIFY(lookup);
        const int border = lookup->frameWidth();
        const QRect anchor = onScreen(form.anchor);
        const QRect popup = lookup->frameGeometry();
        QCOMPARE(lookup->opensAbove(), above);
        QCOMPARE(onScreen(lookup->filterEdit()).top(), anchor.top());
        QCOMPARE(onScreen(lookup->filterEdit()).bottom(), anchor.bottom());
        QCOMPARE(popup.left(), anchor.left());
        QCOMPARE(popup.width(), anchor.width());
        QCOMPARE(popup.height(), height);
        const QRect list = onScreen(lookup->list());
        if (above) {
            QCOMPARE(popup.bottom(), anchor.bottom() + border);
            QVERIFY(list.bottom() < anchor.top());
        } else {
            QCOMPARE(popup.top(), anchor.top() - border);
            QVERIFY(list.top() > anchor.bottom());
        }
        lookup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The grip at the far end makes the pop-up taller or lower, never wider, within the screen
    // and down to a few lines; the filter edit stays over the anchor.
    void sizedByItsGrip_data() {
        QTest::addColumn<bool>("above");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<int>("growth");
        QTest::newRow("below, taller") << false << QPoint(0, 120) << 120;
        QTest::newRow("below, lower") << false << QPoint(0, -80) << -80;
        QTest::newRow("below, not wider") << false << QPoint(150, 40) << 40;
        QTest::newRow("below, to a few lines") << false << QPoint(0, -1000) << kToSmallest;
        QTest::newRow("below, to the screen's end") << false << QPoint(0, 5000) << kToScreenEdge;
        QTest::newRow("above, taller") << true << QPoint(0, -120) << 120;
        QTest::newRow("above, lower") << true << QPoint(0, 80) << -80;
    }
    void sizedByItsGrip() {
        QFETCH(bool, above);
        QFETCH(QPoint, drag);
        QFETCH(int, growth);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Form form(above ? screen.bottom() - 100 : screen.top() + 100);
        QPointer<PaymentTypeLookup> lookup = openAt(form);
        QVERIFY(lookup);
        QCOMPARE(lookup->opensAbove(), above);
        const QRect before = lookup->frameGeometry();
        auto* grip = lookup->findChild<QSizeGrip*>(QStringLiteral("sizeGrip"));
        QVERIFY(grip && grip->isVisible());
        const QPoint start = grip->rect().center();
        QTest::mousePress(grip, Qt::LeftButton, {}, start);
        QTest::mouseMove(grip, start + drag);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, start + drag);

        int expected = before.height() + growth;
        if (growth == kToSmallest)
            expected = lookup->minimumHeight();
        else if (growth == kToScreenEdge)
            expected = screen.bottom() + 1 - before.top();
        QTRY_COMPARE(lookup->frameGeometry().height(), expected);
        const QRect after = lookup->frameGeometry();
        QCOMPARE(after.left(), before.left());
        QCOMPARE(after.width(), before.width());
        const QRect anchor = onScreen(form.anchor);
        QCOMPARE(onScreen(lookup->filterEdit()).top(), anchor.top());
        QCOMPARE(onScreen(lookup->filterEdit()).bottom(), anchor.bottom());
        // A few lines stay to choose from.
        QVERIFY(lookup->list()->height() >= 3 * lookup->list()->fontMetrics().lineSpacing());
        lookup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestLookupPlacement)
#include "test_lookup_placement.moc"
