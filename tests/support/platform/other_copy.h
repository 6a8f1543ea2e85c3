#pragma once

#include "platform/firebird/attachment.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <QString>

// Another copy of the program on the same book: a connection of its own with one write
// transaction, which holds what it wrote (and its locks) until commit() or rollback(); the
// destructor rolls back what is still open.
//
//   OtherCopy other(book);
//   other.execute("UPDATE OPER SET NUM=NUM WHERE PRKEY=1"); // the row is being written
//   ... the program's save finds it busy ...
//   other.rollback();
class OtherCopy {
public:
    explicit OtherCopy(const QString& book) { m_attachment.attach(book); }

    void execute(const QString& sql) { fb::Statement(m_transaction, sql).execute(); }
    void commit() { m_transaction.commit(); }
    void rollback() { m_transaction.rollback(); }

private:
    fb::Attachment m_attachment;
    fb::Transaction m_transaction{m_attachment};
};

// Runs sql in another copy of the program on book, committed.
inline void executeElsewhere(const QString& book, const QString& sql) {
    OtherCopy other(book);
    other.execute(sql);
    other.commit();
}
