#include "shell/document_windows.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

QList<QPointer<QWidget>>& registry() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool& closingAllFlag() {
    static bool closing = false;
    return closing;
}

} // namespace

void DocumentWindows::add(QWidget* window) {
    if (window->parentWidget())
        window->setParent(nullptr, window->windowFlags() | Qt::Window);
    else
        window->setWindowFlag(Qt::Window);
    registry().removeAll(nullptr);
    if (!registry().contains(window))
        registry().append(window);
}

QList<QWidget*> DocumentWindows::windows() {
    registry().removeAll(nullptr);
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& w : registry())
        windows.append(w.data());
    return windows;
}

bool DocumentWindows::closeAll() {
    const QScopedValueRollback closing(closingAllFlag(), true);
    for (QWidget* window : windows()) {
        QPointer<QWidget> guard(window);
        if (guard && guard->isVisible() && !guard->close())
            return false;
    }
    return true;
}

bool DocumentWindows::closingAll() {
    return closingAllFlag();
}

DocumentWindowEvents& DocumentWindows::events() {
    static DocumentWindowEvents events;
    return events;
}

void DocumentWindows::tellClosed(int type, int key) {
    emit events().documentClosed(type, key);
}
