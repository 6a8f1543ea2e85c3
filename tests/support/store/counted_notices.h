#pragma once

#include "store/store_feedback.h"

#include <QTextStream>

// For a helper program of the tests: each notice of the store goes to the standard error output,
// and is counted.
class CountedNotices final : public StoreFeedback {
public:
    explicit CountedNotices(QTextStream& err) : m_err(err) { install(this); }
    void tell(const QString& text, const QString& caption, Notice) override {
        m_err << caption << ": " << text << Qt::endl;
        ++count;
    }
    void wait(const std::function<void()>& work) override { work(); }
    int count = 0;

private:
    QTextStream& m_err;
};
