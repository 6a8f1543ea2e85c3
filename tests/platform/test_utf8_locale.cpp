#include "platform/utf8_locale.h"

#include <QTest>
#include <clocale>

namespace {

// An environment of "NAME=value" entries.
QProcessEnvironment environmentOf(const QStringList& entries) {
    QProcessEnvironment environment;
    for (const QString& entry : entries)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    return environment;
}

} // namespace

// The environment under which this program and the programs it starts read its UTF-8 file
// names.
class TestUtf8Locale : public QObject {
    Q_OBJECT
private slots:
    // Every locale this machine lacks becomes "C.UTF-8", and so does a character type that is
    // not UTF-8; the rest of the environment stays, and a locale of LC_ALL that is not UTF-8
    // passes to LANG.
    void theCharacterTypeReadsUtf8_data() {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("given");
        const QString path = "PATH=/usr/bin:/bin";
        QTest::newRow("a UTF-8 LANG")
            << QStringList{path, "LANG=C.UTF-8"} << QStringList{path, "LANG=C.UTF-8"};
        QTest::newRow("an ASCII category of a UTF-8 LANG")
            << QStringList{path, "LANG=C.UTF-8", "LC_TIME=C"}
            << QStringList{path, "LANG=C.UTF-8", "LC_TIME=C"};
        QTest::newRow("a missing LANG")
            << QStringList{path, "LANG=xx_XX.UTF-8"} << QStringList{path, "LANG=C.UTF-8"};
        QTest::newRow("a UTF-8 LC_CTYPE over a missing LANG")
            << QStringList{path, "LANG=xx_XX.UTF-8", "LC_CTYPE=C.UTF-8"}
            << QStringList{path, "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"};
        QTest::newRow("a missing LC_CTYPE")
            << QStringList{path, "LANG=C.UTF-8", "LC_CTYPE=xx_XX.UTF-8"}
            << QStringList{path, "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"};
        QTest::newRow("a missing LC_MESSAGES")
            << QStringList{path, "LANG=C.UTF-8", "LC_MESSAGES=xx_XX.UTF-8"}
            << QStringList{path, "LANG=C.UTF-8", "LC_MESSAGES=C.UTF-8"};
        QTest::newRow("ASCII") << QStringList{path, "LANG=C"}
                               << QStringList{path, "LANG=C", "LC_CTYPE=C.UTF-8"};
        QTest::newRow("no locale") << QStringList{path} << QStringList{path, "LC_CTYPE=C.UTF-8"};
        QTest::newRow("a missing LC_ALL") << QStringList{path,
                                                         "LANG=C.UTF-8",
                                                         "LC_ALL=xx_XX.UTF-8",
                                                         "LC_CTYPE=C.UTF-8",
                                                         "LC_MESSAGES=C",
                                                         "LC_TERMINAL=xterm"}
                                          << QStringList{path, "LANG=C.UTF-8", "LC_TERMINAL=xterm"};
        QTest::newRow("an ASCII LC_ALL")
            << QStringList{path, "LANG=xx_XX.UTF-8", "LC_ALL=C", "LC_TIME=C.UTF-8"}
            << QStringList{path, "LANG=C", "LC_CTYPE=C.UTF-8"};
        QTest::newRow("a UTF-8 LC_ALL over a missing LANG")
            << QStringList{path, "LANG=xx_XX.UTF-8", "LC_ALL=C.UTF-8"}
            << QStringList{path, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    }
    void theCharacterTypeReadsUtf8() {
        QFETCH(QStringList, base);
        QFETCH(QStringList, given);
        const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (utf8 == locale_t(0))
            QSKIP("this machine has no locale C.UTF-8");
        freelocale(utf8);
        QStringList entries = utf8LocaleEnvironment(environmentOf(base)).toStringList();
        entries.sort();
        given.sort();
        QCOMPARE(entries, given);
    }
};

QTEST_MAIN(TestUtf8Locale)
#include "test_utf8_locale.moc"
