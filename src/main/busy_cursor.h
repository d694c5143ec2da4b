// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy cursor over the whole program while a handler runs, and the normal
// one again while a window inside the handler waits for the user.

#include <QCursor>
#include <QGuiApplication>

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class NormalCursorWhileAsking {
public:
    NormalCursorWhileAsking() : wasBusy_(QGuiApplication::overrideCursor() != nullptr)
    {
        if (wasBusy_)
            QGuiApplication::restoreOverrideCursor();
    }
    ~NormalCursorWhileAsking()
    {
        if (wasBusy_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    NormalCursorWhileAsking(const NormalCursorWhileAsking&) = delete;
    NormalCursorWhileAsking& operator=(const NormalCursorWhileAsking&) = delete;

private:
    bool wasBusy_;
};
