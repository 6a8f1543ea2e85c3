// The program's start-up locale step, then the store's work on a book in its folder, under the
// locale of the environment it is started with (started by test_book_folder_locale):
//   book_folder_helper INI BOOK TEMPLATES
// makes the first backups of BOOK and opens it, makes a new cash-desk book in its folder,
// renames the open book and closes it with its exit backups, then restores BOOK from its
// "Week" backup (made at start) and from its "Reserv" backup (made at exit), opening it after
// each. Each step says its result on a line of the standard output;
// a notice of the store or an error goes to the standard error output, and the exit code is 1.
#include "core/exceptions.h"
#include "platform/firebird/attachment.h"
#include "platform/firebird/embedded_engine.h"
#include "platform/utf8_locale.h"
#include "store/book_kind.h"
#include "store/book_options.h"
#include "store/book_restore.h"
#include "store/data_store.h"
#include "store/new_book.h"
#include "store/store_feedback.h"
#include "tests/support/store/counted_notices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

void work(const QString& ini, const QString& book, const QString& templates, QTextStream& out) {
    DataStore store(ini);
    store.chooseBook(ChosenBook(0, book));
    store.makeFirstBackups();
    store.openBook();
    out << "opened " << store.options().storeCaption() << Qt::endl;
    const QString made = createNewBook(BookKind::CashDesk, QStringLiteral("Вторая касса"),
                                       QFileInfo(book).absolutePath(), templates);
    out << "new " << QFileInfo(made).fileName() << Qt::endl;
    store.options().setOption(QLatin1String(kStoreCaptionKey), QStringLiteral("Переименована"));
    store.closeAndBackup();
    for (const QString& kind : {QStringLiteral("Week"), QStringLiteral("Reserv")}) {
        restoreBook(DataStore::backupPath(book, kind), book);
        store.openBook();
        out << "restored " << kind << " " << store.options().storeCaption() << Qt::endl;
        store.database().detach();
    }
}

} // namespace

int main(int argc, char** argv) {
    // As the program starts.
    useUtf8Locale();
    fb::prepareEmbeddedEngine();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: book_folder_helper INI BOOK TEMPLATES" << Qt::endl;
        return 1;
    }
    CountedNotices notices(err);
    try {
        work(args[1], args[2], args[3], out);
    } catch (const Exception& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    return notices.count == 0 ? 0 : 1;
}
