// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/lazy_text_mime_data.h"

namespace {
// Offers plain text as the only format and calls makeText_ anew for each retrieval, keeping no
// result.
const QString plainText = QStringLiteral("text/plain");
}  // namespace

QStringList LazyTextMimeData::formats() const
{
    return {plainText};
}

bool LazyTextMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == plainText;
}

QVariant LazyTextMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != plainText)
        return {};
    const QString text = makeText_();
    // A request for bytes gets UTF-8; for other types the QString itself is returned.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
