// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/screen_reader_events.h"

#include <QAccessible>

// Sends each event to the test listener if one is set and to Qt otherwise; a set listener also
// counts as a listening client.
ScreenReaderEvents::Listener ScreenReaderEvents::testListener = nullptr;

bool ScreenReaderEvents::listening()
{
    return testListener != nullptr || QAccessible::isActive();
}

void ScreenReaderEvents::tell(QAccessibleEvent& event)
{
    if (testListener != nullptr)
        testListener(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void ScreenReaderEvents::listenInTests(Listener listener)
{
    // A null pointer makes the events go to Qt again.
    testListener = listener;
}
