#include "app/program.h"
#include "platform/firebird/embedded_engine.h"
#include "platform/firebird/engine_shutdown.h"
#include "platform/process_heap.h"
#include "platform/utf8_locale.h"
#include "ui/guard.h"

int main(int argc, char** argv) {
    // The client library reads the book's and the backups' file names in the encoding of the
    // locale: a UTF-8 character type whatever the user's locale, before the library or Qt reads
    // it.
    useUtf8Locale();
    keepFreedHeap();
    // The embedded engine reads its set-up once, before the first database call.
    fb::prepareEmbeddedEngine();
    // The program ends on its own exit path when it gets a signal; the engine must not close
    // the books under it.
    fb::refuseSignalShutdown();
    GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kaltro"));
    useRussianLocale();
    loadQtTranslations();
    const int exitCode = runProgram(iniPathFromEnvironment());
    fb::shutDownEngine();
    return exitCode;
}
