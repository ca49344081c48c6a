#pragma once

#include <QString>
#include <QStringList>

namespace toolkit {

// The languages the system asks texts to be shown in, best first, each as the locale names it
// ("de_AT", then "de"): LANGUAGE (a list split by ':'), then the locale of messages (LC_ALL, else
// LC_MESSAGES, else LANG). Read as the system's own programs read them: under the C or POSIX
// locale, or with none set, LANGUAGE does not count and the list is empty.
QStringList SystemLanguages();

// Shows the program's texts in the first of languages a translation of the program is found for
// in one of folders ("ziduvo_de.qm"): installs it, and Qt's own translation of its standard
// dialogs (qtbase_de.qm in Qt's translations folder), into the running application. An English
// language met first, or no translation found, shows the texts as written: nothing is loaded.
// Returns the language shown, empty for English.
QString LoadTranslations(const QStringList& languages, const QStringList& folders);

// The language LoadTranslations chose, empty for English.
QString ShownLanguage();

// The copy of a document written in the shown language ("zezezereze_de.html" for
// "zezezereze.html"), laid out beside the translations; else the document itself.
QString DocumentInShownLanguage(const QString& document);

} // namespace toolkit
