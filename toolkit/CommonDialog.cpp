/*
 * Runs the open-file and help dialogs through the shared services and keeps the last chosen path
 * and bare name; a cancelled choice throws before either field is changed.
 */
#include "toolkit/CommonDialog.h"

#include "core/Failure.h"

#include <QCoreApplication>
#include <QFileInfo>

using core::Failure;
namespace err = core::err;

namespace toolkit {

void CommonDialog::Restore(const QString& fileName, const QString& fileTitle) {
    m_fileName = fileName;
    m_fileTitle = fileTitle;
}

void CommonDialog::ShowOpen() {
    QString chosen;
    if (!m_services.fileChooser->ChooseFile(m_owner, Filter, &chosen)) {
        throw Failure(err::ChooserCancelled,
                      QCoreApplication::translate("toolkit", "No file was chosen"));
    }
    // Only a confirmed choice reaches here, so the path and the name always change together.
    m_fileName = chosen;
    m_fileTitle = QFileInfo(chosen).fileName();
}

void CommonDialog::ShowHelp() {
    m_services.helpViewer->ShowHelp(m_owner, HelpFile, HelpCommand);
}

} // namespace toolkit
