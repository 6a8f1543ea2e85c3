#include "core/ini_file.h"
#include "shell/running_copy.h"
#include "store/data_store.h"
#include "tests/support/core/ended_process.h"
#include "tests/support/shell/book_machine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <clocale>
#include <csignal>

namespace {

// A locale that this machine lacks: the Russian one where it is missing, as on a minimal
// installation, else one that no machine has.
QString missingRussianLocale() {
    const locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", locale_t(0));
    if (russian == locale_t(0))
        return QStringLiteral("ru_RU.UTF-8");
    freelocale(russian);
    return QStringLiteral("xx_XX.UTF-8");
}

// This process's environment with the user's locale variables in place of its own.
QProcessEnvironment environmentWith(const QStringList& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name == QLatin1String("LANG") || name.startsWith(QLatin1String("LC_")))
            environment.remove(name);
    for (const QString& entry : locale)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    return environment;
}

// The files under folder, with their paths inside it, sorted.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        files << name;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(dir.filePath(sub)).entryList(QDir::Files))
            files << sub + QLatin1Char('/') + name;
    files.sort();
    return files;
}

// A machine whose only book, a cash desk "Касса" without backups, lies in "Книги кассы".
struct CyrillicFolder {
    Machine machine;
    QString folder = machine.dir.filePath(QStringLiteral("Книги кассы"));
    QString book = folder + QStringLiteral("/Kaltro1.fdb");

    CyrillicFolder() {
        const QString made = machine.addBook(BookKind::CashDesk, QStringLiteral("Касса"));
        if (!QDir().mkpath(folder) || !QFile::rename(made, book))
            qFatal("cannot move the book into its folder");
        IniFile(machine.ini)
            .writeString(QStringLiteral("DB"), QStringLiteral("DatabasePath_0"), book);
    }
};

} // namespace

// A book in a folder with a Cyrillic name, under a user's locale whose character type is not
// UTF-8: ASCII ("C"), or a locale the machine lacks, which the C library takes as "C".
class TestBookFolderLocale : public QObject {
    Q_OBJECT
private slots:
    void theProgramOpensTheBook_data() { locales(); }
    // The program itself starts on the book, with its first backups, and ends on a signal with
    // its exit backups.
    void theProgramOpensTheBook() {
        QFETCH(QStringList, locale);
        CyrillicFolder place;
        QProcessEnvironment environment = environmentWith(locale);
        environment.insert(QStringLiteral("KALTRO_INI"), place.machine.ini);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KALTRO_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        // The running copy answers for its book once the book is open and the user logged on.
        QTRY_VERIFY_WITH_TIMEOUT(RunningCopy::askToRaise(place.book) ||
                                     program.state() == QProcess::NotRunning,
                                 kProcessWaitMs);
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        const QString reserv = DataStore::backupPath(place.book, QStringLiteral("Reserv"));
        const QDateTime firstBackup = QFileInfo(reserv).lastModified();
        QCOMPARE(kill(pid_t(program.processId()), SIGTERM), 0);
        const bool hasEnded = ended(program);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(hasEnded, qPrintable(errors));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(filesUnder(place.folder),
                 QStringList({"Kaltro1.fdb", "Reserv/Kaltro1.gbk", "Week/Kaltro1.gbk",
                              "Yesterday/Kaltro1.gbk"}));
        QVERIFY(QFileInfo(reserv).lastModified() > firstBackup);
    }

    void theStoreWorksInTheFolder_data() { locales(); }
    // Opening the book with its first backups, a new book beside it, the exit backups and
    // restores from two of them, through the program's start-up locale step.
    void theStoreWorksInTheFolder() {
        QFETCH(QStringList, locale);
        CyrillicFolder place;
        QProcess helper;
        helper.setProcessEnvironment(environmentWith(locale));
        helper.start(QStringLiteral(BOOK_FOLDER_HELPER),
                     {place.machine.ini, place.book, QStringLiteral(KALTRO_TEMPLATES_SOURCE_DIR)});
        QVERIFY(helper.waitForStarted());
        const bool hasEnded = ended(helper);
        const QString errors = QString::fromUtf8(helper.readAllStandardError());
        QVERIFY2(hasEnded, qPrintable(errors));
        QVERIFY2(helper.exitCode() == 0, qPrintable(errors));
        QCOMPARE(QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n'),
                 QStringList({"opened Касса", "new Kaltro2.fdb", "restored Week Касса",
                              "restored Reserv Переименована", ""}));
        QCOMPARE(filesUnder(place.folder),
                 QStringList({"Kaltro1.fdb", "Kaltro2.fdb", "Reserv/Kaltro1.gbk",
                              "Reserv/Kaltro2.gbk", "Week/Kaltro1.gbk", "Week/Kaltro2.gbk",
                              "Yesterday/Kaltro1.gbk", "Yesterday/Kaltro2.gbk"}));
        QCOMPARE(IniFile(place.machine.ini)
                     .readString(QStringLiteral("DB"), QStringLiteral("DatabasePath_1"), ""),
                 place.folder + QStringLiteral("/Kaltro2.fdb"));
    }

private:
    void locales() {
        QTest::addColumn<QStringList>("locale");
        QTest::newRow("LANG=C") << QStringList{"LANG=C"};
        QTest::newRow("LC_ALL=C over a UTF-8 LANG") << QStringList{"LANG=C.UTF-8", "LC_ALL=C"};
        QTest::newRow("a missing Russian LANG") << QStringList{"LANG=" + missingRussianLocale()};
    }
};

QTEST_MAIN(TestBookFolderLocale)
#include "test_book_folder_locale.moc"
