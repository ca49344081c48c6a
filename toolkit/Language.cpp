/*
 * Picks the language for the program's texts from the environment and installs its translations.
 * SystemLanguages turns LANGUAGE and the messages locale into a best-first list. LoadTranslations
 * installs the first language found in the given folders and records it, with its folder, in one
 * process-wide record. ShownLanguage and DocumentInShownLanguage only read that record, so they
 * report English until LoadTranslations has succeeded.
 */
#include "toolkit/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace toolkit {

namespace {

// The name of the program's translations, before the language.
const char* const TranslationName = "ziduvo_";

// Language and folder of the installed translation. Both stay empty until LoadTranslations finds
// one, and the readers take empty as English.
struct Shown {
    QString language;
    QString folder; // where its translation was found
};

Shown& shown() {
    static Shown s;
    return s;
}

// "de_DE.UTF-8@euro" -> "de_DE"
QString localeName(QString name) {
    for (const QChar mark : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype cut = name.indexOf(mark);
        if (cut >= 0) {
            name.truncate(cut);
        }
    }
    return name.trimmed();
}

void addWithLanguage(QStringList& languages, const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    languages.append(name);
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    // Adds the bare language after a territory, so "de_AT" is followed by "de"; a leading
    // underscore adds nothing.
    if (underscore > 0) {
        languages.append(name.left(underscore));
    }
}

bool isEnglish(const QString& language) {
    return language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

} // namespace

QStringList SystemLanguages() {
    QString messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = localeName(qEnvironmentVariable(variable));
        if (!messages.isEmpty()) {
            break;
        }
    }
    QStringList languages;
    if (messages.isEmpty() || messages == QLatin1String("C") ||
        messages == QLatin1String("POSIX")) {
        return languages;
    }
    const QStringList asked =
        qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& name : asked) {
        addWithLanguage(languages, localeName(name));
    }
    addWithLanguage(languages, messages);
    // Later repeats are dropped and the first place is kept: LANGUAGE=de_DE with LANG=de_DE.UTF-8
    // gives de_DE, de rather than de_DE, de, de_DE, de.
    languages.removeDuplicates();
    return languages;
}

QString LoadTranslations(const QStringList& languages, const QStringList& folders) {
    for (const QString& language : languages) {
        // An English entry stops the search before any later language is tried, so the texts stay
        // as written.
        if (isEnglish(language)) {
            return QString();
        }
        for (const QString& folder : folders) {
            const QString file = QDir(folder).filePath(TranslationName + language + ".qm");
            if (!QFileInfo(file).isFile()) {
                continue;
            }
            auto* program = new QTranslator(QCoreApplication::instance());
            if (!program->load(file)) {
                delete program;
                continue;
            }
            // Qt's own first: the program's, installed last, is asked first.
            auto* qt = new QTranslator(QCoreApplication::instance());
            if (qt->load(QStringLiteral("qtbase_") + language,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(qt);
            } else {
                delete qt;
            }
            QCoreApplication::installTranslator(program);
            shown() = {language, folder};
            return language;
        }
    }
    return QString();
}

QString ShownLanguage() {
    return shown().language;
}

QString DocumentInShownLanguage(const QString& document) {
    if (shown().language.isEmpty()) {
        return document;
    }
    const QFileInfo info(document);
    const QString translated = QDir(shown().folder)
                                   .filePath(info.completeBaseName() + QLatin1Char('_') +
                                             shown().language + QLatin1Char('.') + info.suffix());
    return QFileInfo(translated).isFile() ? translated : document;
}

} // namespace toolkit
