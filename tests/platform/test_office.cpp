#include "platform/office.h"
#include "tests/support/platform/fake_office.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using testsupport::fakeOfficeStarted;
using testsupport::putFakeOffice;

// The look-up of the office program in the folders of a search path, and how the program
// gives it its files.
class TestOffice : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setOfficeSearchPath(QString()); }

    // folders: which of three folders, "e" empty, "o" with the program, "t" with a "soffice"
    // that is no executable, make the search path, in order.
    void foundInAnyFolderOfThePath_data() {
        QTest::addColumn<QString>("folders");
        QTest::addColumn<bool>("available");
        QTest::newRow("only folder") << "o" << true;
        QTest::newRow("last of three") << "eto" << true;
        QTest::newRow("first of two") << "oe" << true;
        QTest::newRow("none there") << "e" << false;
        QTest::newRow("not executable") << "te" << false;
        QTest::newRow("path without folders") << "" << false;
    }
    void foundInAnyFolderOfThePath() {
        QFETCH(QString, folders);
        QFETCH(bool, available);
        QTemporaryDir dir;
        QStringList path;
        for (int i = 0; i < folders.size(); ++i) {
            const QString folder = dir.filePath(QString::number(i));
            QVERIFY(QDir().mkpath(folder));
            if (folders[i] == u'o')
                putFakeOffice(folder);
            if (folders[i] == u't')
                testsupport::writeFile(QDir(folder).filePath("soffice"), "text");
            path << folder;
        }
        setOfficeSearchPath(path.isEmpty() ? QString(QDir::listSeparator())
                                           : path.join(QDir::listSeparator()));
        QCOMPARE(officeAvailable(), available);
        for (const QString& folder : path)
            QVERIFY(!fakeOfficeStarted(folder));
    }

    // The answer holds for the run: the program going away or coming is seen only after a new
    // search path is set.
    void lookedUpOncePerRun() {
        QTemporaryDir dir;
        putFakeOffice(dir.path());
        setOfficeSearchPath(dir.path());
        QVERIFY(officeAvailable());
        QVERIFY(QFile::remove(dir.filePath("soffice")));
        QVERIFY(officeAvailable());
        setOfficeSearchPath(dir.path());
        QVERIFY(!officeAvailable());
        putFakeOffice(dir.path());
        QVERIFY(!officeAvailable());
        setOfficeSearchPath(dir.path());
        QVERIFY(officeAvailable());
        QVERIFY(!fakeOfficeStarted(dir.path()));
    }

    // An empty search path means PATH.
    void anEmptySearchPathMeansPath() {
        QTemporaryDir dir;
        putFakeOffice(dir.path());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
        setOfficeSearchPath(QString());
        const bool found = officeAvailable();
        qputenv("PATH", dir.filePath("none").toLocal8Bit());
        setOfficeSearchPath(QString());
        const bool foundInNone = officeAvailable();
        qputenv("PATH", path);
        QVERIFY(found);
        QVERIFY(!foundInNone);
        QVERIFY(!fakeOfficeStarted(dir.path()));
    }

    // LibreOffice's files are absolute, percent-encoded file URLs: letters outside ASCII,
    // spaces and the characters a URL gives a meaning of its own are escaped.
    void filesGoAsFileUrls_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("Cyrillic and a space")
            << "/tmp/Движение денег.xlsx"
            << "file:///tmp/%D0%94%D0%B2%D0%B8%D0%B6%D0%B5%D0%BD%D0%B8%D0%B5%20"
               "%D0%B4%D0%B5%D0%BD%D0%B5%D0%B3.xlsx";
        QTest::newRow("a hash, a percent sign, a question mark")
            << "/tmp/Акт #1 50%?.odt"
            << "file:///tmp/%D0%90%D0%BA%D1%82%20%231%2050%25%3F.odt";
        QTest::newRow("a folder") << "/tmp/kaltro-0/a b/"
                                  << "file:///tmp/kaltro-0/a%20b/";
        QTest::newRow("relative") << "Ордер.odt"
                                  << "file://" + QDir::currentPath() +
                                         "/%D0%9E%D1%80%D0%B4%D0%B5"
                                         "%D1%80.odt";
    }
    void filesGoAsFileUrls() {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(officeFileUrl(path), url);
    }
};

QTEST_MAIN(TestOffice)
#include "test_office.moc"
