// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_common/qt_translation.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Qt 6 renamed the context of the kinds of entry in its file dialog, and the
// Russian translation of Qt 6.4 has no texts under the new name.
class FileKindTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Answers for a single context; for other contexts and unlisted texts the null string makes Qt
    // ask the next translator.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static constexpr struct {
            const char* english;
            const char16_t* russian;
        } texts[] = {
            {"Drive", u"Диск"},       {"File", u"Файл"},         {"File Folder", u"Папка с файлами"},
            {"Folder", u"Папка"},     {"Shortcut", u"Ярлык"},    {"Unknown", u"Неизвестный"},
        };
        for (const auto& text : texts) {
            if (std::strcmp(sourceText, text.english) == 0)
                return QString::fromUtf16(text.russian);
        }
        return {};
    }

    // The base class calls itself empty while no file is loaded, and installTranslator then
    // returns false and sends no language change. The texts here are in the code, so there is no
    // file to load.
    bool isEmpty() const override { return false; }
};

}  // namespace

bool installQtTranslation(QCoreApplication& application)
{
    // Qt asks the translator installed last first, so qtbase_ru, installed below, goes before
    // these texts, and they fill in only what it lacks.
    QCoreApplication::installTranslator(new FileKindTexts(&application));
    auto* translator = new QTranslator(&application);
    // The copy built into the program is tried first; the folder is searched only if that fails.
    const bool loaded = translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))
        || translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        // Never installed, so it is deleted now instead of staying with the application until its
        // end.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
