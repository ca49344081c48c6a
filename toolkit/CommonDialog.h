#pragma once

#include "toolkit/Services.h"

#include <QString>

class QWidget;

namespace toolkit {

// The window's common dialog component: the open-file dialog for pictures and the help
// launcher. It keeps the last confirmed file's full path and bare name between uses.
class CommonDialog {
public:
    CommonDialog(Services& services, QWidget* owner) : m_services(services), m_owner(owner) {}

    QString Filter;
    QString HelpFile;
    toolkit::HelpCommand HelpCommand = toolkit::HelpCommand::None;

    const QString& FileName() const { return m_fileName; }   // full path
    const QString& FileTitle() const { return m_fileTitle; } // bare name
    // Sets the kept path and name: to put back those from before a choice that did not
    // succeed, or to keep a choice once everything it needs has been done.
    void Restore(const QString& fileName, const QString& fileTitle);

    // Shows the open-file dialog; a cancelled dialog is a failure (ChooserCancelled) and
    // leaves the kept path and name as they were.
    void ShowOpen();
    void ShowHelp();

private:
    Services& m_services;
    QWidget* m_owner;
    QString m_fileName;
    QString m_fileTitle;
};

} // namespace toolkit
