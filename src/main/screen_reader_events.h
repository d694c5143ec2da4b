// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events that tell a screen reader what changed in a pane. They go out
// only while a client listens: the offsets they carry cost a pass over the
// lines the first time. Without a platform bridge (as on the offscreen
// platform) a test may listen itself.

class QAccessibleEvent;

class ScreenReaderEvents {
public:
    static bool listening();
    static void tell(QAccessibleEvent& event);
    using Listener = void (*)(QAccessibleEvent* event);
    static void listenInTests(Listener listener);

private:
    static Listener testListener;
};
