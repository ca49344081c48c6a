/*
 * Lists the folders that translations are searched in and loads the translations for the system's
 * languages. When the system reports no language, nothing is loaded and an empty string is
 * returned.
 */
#include "program/Language.h"

#include "toolkit/Language.h"

#include <QDir>

namespace program {

QStringList TranslationFolders(const QString& executableFolder) {
    const QDir program(executableFolder);
    return {QDir::cleanPath(program.filePath(QString::fromLatin1(TranslationsFolder))),
            QDir::cleanPath(program.filePath(QStringLiteral(ZIDUVO_TRANSLATIONS_FROM_BIN))),
            QStringLiteral(ZIDUVO_INSTALLED_TRANSLATIONS)};
}

QString LoadLanguage(const QString& executableFolder) {
    const QStringList languages = toolkit::SystemLanguages();
    if (languages.isEmpty()) {
        return QString();
    }
    return toolkit::LoadTranslations(languages, TranslationFolders(executableFolder));
}

} // namespace program
