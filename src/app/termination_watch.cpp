// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_watch.h"

#include <QCoreApplication>
#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

// Has the event loop watch the handle of requests_ through a notifier owned by this object, which
// calls quit when it fires; a handle of -1 gets no notifier.
TerminationWatch::TerminationWatch(QObject* parent) : QObject(parent)
{
    if (requests_.handle() == -1)
        return;
#ifdef Q_OS_WIN
    auto* notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(requests_.handle()), this);
    connect(notifier, &QWinEventNotifier::activated, this, &TerminationWatch::quit);
#else
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(requests_.handle()), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationWatch::quit);
#endif
}

void TerminationWatch::quit()
{
    // A wake-up for which take() reports no request leaves the program running.
    if (requests_.take())
        QCoreApplication::quit();
}
