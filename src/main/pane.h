// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pane of the main window: holds the pane's true text and shows it.
//
// Handlers change content() freely; showContent() brings the widget up to date
// once, when the handler is over. The user can select and copy, never change.

#include "pane_text.h"

#include <QPlainTextEdit>
#include <string>

class Pane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Pane(QWidget* parent = nullptr);

    kelmora::PaneText& content() { return content_; }
    const kelmora::PaneText& content() const { return content_; }

    // Shows content() when it differs from what the widget shows now.
    void showContent();

private:
    kelmora::PaneText content_;
    std::string shown_;
};
