// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_common/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// An event filter, which sees a button's events before the button does: false lets an event go on
// to the button, true ends it here.
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that one is ignored; with Ctrl, Shift or
        // Alt the key is left to the button.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        // Ends the key here, so that it cannot act a second time.
        return true;
    }
};

}  // namespace

void pressFocusedButtonsWithEnter(QWidget& window)
{
    // One filter serves all the buttons; the window owns it.
    auto* filter = new EnterPressesButtons(&window);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}
