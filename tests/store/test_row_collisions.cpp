// Saves over a row that another copy of the program changed since it was read, or is writing at
// this very moment: documents, stored reports and expense limits alike.
#include "store/cash_documents.h"
#include "store/report_data.h"
#include "store/stored_reports.h"
#include "store/stored_row.h"
#include "tests/support/platform/other_copy.h"
#include "tests/support/store/report_book.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace reportbook;

namespace {

constexpr int kIssue = 2;

const QString kBusy =
    QStringLiteral("Запись сейчас сохраняется в другом окне или другим пользователем. Ваши "
                   "изменения не сохранены: повторите сохранение чуть позже.");

// A save over a row as it was read, and the column the other copy writes meanwhile.
struct PendingSave {
    QString table;
    int key = 0;
    QString column;
    std::function<void()> save;
};

} // namespace

class TestRowCollisions : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportBook> m_book;

    // The row of kind read, its amount 100, and its save prepared: the amount 1 written over it.
    PendingSave pendingSave(const QString& kind) {
        DataStore& store = m_book->store();
        if (kind == "document") {
            const int partner = m_book->addPartner(kIssue, QStringLiteral("Альфа"));
            const int key = m_book->addDocument(kIssue, at("2024-03-05"), partner,
                                                QStringLiteral("Аренда"), cents(10000));
            auto documents = std::make_shared<CashDocuments>(store);
            const CashDocument read = *documents->read(key, kIssue);
            CashDocument changed = read;
            changed.amount = cents(100);
            return {"OPER", key, "SUM1", [=] { documents->update(changed, read); }};
        }
        if (kind == "report") {
            const int key = m_book->addStoredReport(kMovementReportType, at("2024-02-01"),
                                                    at("2024-02-29 23:59:59"), cents(10000));
            auto reports = std::make_shared<StoredReports>(store);
            const std::optional<StoredReport> read = reports->read(key, kMovementReportType);
            StoredReport changed = *read;
            changed.closingFigure = cents(100);
            return {"OPER", key, "SUM2", [=] { reports->save(changed, read); }};
        }
        const int key = m_book->addPaymentType(kIssue, QStringLiteral("Аренда"), cents(10000));
        return {"REASONS", key, "LIMIT", [&store, key] {
                    ReportData(store).setExpenseLimit(key, cents(100), cents(10000));
                }};
    }

    QString storedValue(const PendingSave& row) {
        return schematest::value(m_book->database(),
                                 QStringLiteral("SELECT %1 FROM %2 WHERE PRKEY=%3")
                                     .arg(row.column, row.table)
                                     .arg(row.key));
    }

private slots:
    void init() { m_book = std::make_unique<ReportBook>(); }
    void cleanup() { m_book.reset(); }

    // A row another copy is writing is busy: nothing is written, the save may be tried again and
    // goes through once that copy is done. A row it changed is not written over, with the
    // message of the saving window.
    void aBusyRowIsNotAChangedOne_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("committed"); // the other copy's change, else held
        QTest::addColumn<QString>("refusal");
        const QString changed[] = {
            QStringLiteral("Документ изменен или удален в другом окне или другим пользователем, "
                           "пока был открыт здесь. Закройте окно без сохранения и откройте "
                           "документ снова."),
            QStringLiteral("Отчет изменен или удален в другом окне или другим пользователем, пока "
                           "был открыт здесь. Закройте окно без сохранения и откройте отчет "
                           "снова."),
            QStringLiteral("Лимит изменен или тип платежа удален в другом окне или другим "
                           "пользователем, пока анализ был открыт здесь. Анализ прочитан заново; "
                           "ваш лимит не сохранен."),
        };
        const char* kinds[] = {"document", "report", "limit"};
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s being written", kinds[i]) << kinds[i] << false << "busy: " + kBusy;
            QTest::addRow("%s changed", kinds[i]) << kinds[i] << true << "changed: " + changed[i];
        }
    }
    void aBusyRowIsNotAChangedOne() {
        QFETCH(QString, kind);
        QFETCH(bool, committed);
        QFETCH(QString, refusal);
        const PendingSave row = pendingSave(kind);
        OtherCopy writing(m_book->path());
        writing.execute(QStringLiteral("UPDATE %1 SET %2=7 WHERE PRKEY=%3")
                            .arg(row.table, row.column)
                            .arg(row.key));
        if (committed)
            writing.commit();
        QString refused;
        try {
            row.save();
        } catch (const RowLockedElsewhere& e) {
            refused = "busy: " + e.message();
        } catch (const RowChangedElsewhere& e) {
            refused = "changed: " + e.message();
        }
        QCOMPARE(refused, refusal);
        if (committed) {
            QCOMPARE(storedValue(row), "7");
            return;
        }
        writing.rollback();
        QCOMPARE(storedValue(row), "100");
        row.save(); // the other copy is done
        QCOMPARE(storedValue(row), "1");
    }
};

QTEST_MAIN(TestRowCollisions)
#include "test_row_collisions.moc"
