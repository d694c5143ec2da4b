// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain text that is made only when another program asks for it, so that
// offering a selection of any size costs nothing until it is pasted.

#include <QMimeData>

#include <functional>

class LazyTextMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit LazyTextMimeData(std::function<QString()> makeText) : makeText_(std::move(makeText)) {}

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::function<QString()> makeText_;
};
