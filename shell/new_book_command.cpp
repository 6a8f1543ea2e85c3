#include "shell/new_book_command.h"

#include "core/exceptions.h"
#include "store/new_book.h"
#include "ui/input_dialog.h"
#include "ui/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The folder that a folder dialog starts in, made for it when it is missing. What was made goes
// again at the end, as far as it is still empty: a cancelled command, or a book put elsewhere,
// leaves no folder behind.
class StartFolder {
public:
    explicit StartFolder(const QString& path) {
        QString missing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        while (!QFileInfo::exists(missing) && !QDir(missing).isRoot()) {
            m_made << missing;
            missing = QFileInfo(missing).absolutePath();
        }
        QDir().mkpath(path);
    }
    ~StartFolder() {
        for (const QString& folder : std::as_const(m_made))
            if (!QDir().rmdir(folder))
                break;
    }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

private:
    QStringList m_made; // the innermost first
};

} // namespace

bool addBook(QWidget* owner, BookKind kind, const QString& prompt, const QString& defaultName,
             QString* createdPath, bool openedNow) {
    QString name = defaultName;
    if (!inputQueryEx(owner, prompt, QStringLiteral("Название:"), name))
        throw SilentAbort();
    if (name.trimmed().isEmpty())
        throw Exception(QStringLiteral("Название базы данных не может быть пустым."));

    QString folder = defaultDatabasesFolder();
    const StartFolder start(folder);
    if (!dialogs::selectDirectory(owner, QStringLiteral("Выберите папку для хранения базы данных"),
                                  folder, folder))
        throw SilentAbort();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Не удается создать каталог: \"%1\"").arg(folder));

    // The folder keeps the rights it has: on Linux the user who creates it owns it.
    const QString path = createNewBook(kind, name, folder);
    const QString done = QStringLiteral("Операция произведена успешно!");
    const QString restart =
        QStringLiteral("\nДля использования новой базы запустите программу заново.");
    dialogs::messageBox(owner, openedNow ? done : done + restart, QStringLiteral("Создание"),
                        Buttons::Ok);
    if (createdPath)
        *createdPath = path;
    return true;
}
