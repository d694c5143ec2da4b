// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the event loop when the system asks the program to end (SIGINT,
// SIGTERM, SIGHUP; a console's Ctrl+C or close on Windows), so that the
// program quits as if its main window were closed and its windows remove
// what they made.

#include "conversion/platform/termination.h"

#include <QObject>

class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(QObject* parent = nullptr);

private:
    void quit();

    kelmora::platform::TerminationRequests requests_;
};
