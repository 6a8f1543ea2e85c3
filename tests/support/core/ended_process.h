#pragma once

#include <QProcess>

// The wait of the tests for a program they started: a program that has nobody to wait for ends
// well within it.
inline constexpr int kProcessWaitMs = 60000;

// Waits for the process to end; kills it when it does not within the wait.
inline bool ended(QProcess& process) {
    if (process.waitForFinished(kProcessWaitMs))
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}
