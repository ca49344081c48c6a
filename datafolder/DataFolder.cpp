// Picks the folder the shop's data lives in and lays out a new one on first start.
#include "datafolder/DataFolder.h"

#include "core/Failure.h"
#include "datafolder/Layout.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/RegisterConf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace datafolder {

using core::Failure;
namespace err = core::err;

namespace {

QString cleanFolder(const QString& path) {
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
    while (folder.size() > 1 && folder.endsWith(QDir::separator())) {
        folder.chop(1);
    }
    return folder;
}

// The register file, or the settings that put the register on a server.
bool holdsRegister(const QString& folder) {
    return QFileInfo(store::RegisterPath(folder)).isFile() || store::RegisterOnServer(folder);
}

bool holdsTemplate(const QString& folder) {
    const LayoutSources sources = SourcesIn(folder);
    return QFileInfo(sources.helpDocument).isFile() && QFileInfo(sources.defaultPicture).isFile() &&
           QFileInfo(sources.emptyRegister).isFile();
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Lays out a brand-new folder beside where it is to be, then renames it into place, so a start
// cut short never leaves a half laid-out data folder behind.
void layOutNewFolder(const QString& folder, const QStringList& templateCandidates) {
    const QString source = FindTemplate(templateCandidates);
    if (source.isEmpty()) {
        throw Failure(err::PathNotFound,
                      QCoreApplication::translate(
                          "datafolder",
                          "The data folder %1 does not exist, and the template to lay "
                          "it out from was not found in %2")
                          .arg(native(folder), templateCandidates.join(QStringLiteral(", "))));
    }
    const QFileInfo info(folder);
    QDir parent = info.dir();
    if (!parent.mkpath(QStringLiteral("."))) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate(
                "datafolder", "Cannot make the data folder %1: the folder %2 cannot be made")
                .arg(native(folder), native(parent.path())));
    }
    const QString staging = QStringLiteral(".%1.laying-out-%2")
                                .arg(info.fileName())
                                .arg(QCoreApplication::applicationPid());
    QDir(parent.filePath(staging)).removeRecursively(); // left by an earlier start cut short
    if (!parent.mkdir(staging)) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "datafolder", "Cannot make the data folder %1: the folder %2 may not be "
                                        "written")
                          .arg(native(folder), native(parent.path())));
    }
    const QString stagingPath = parent.filePath(staging);
    try {
        LayOut(stagingPath, SourcesIn(source));
    } catch (const Failure&) {
        QDir(stagingPath).removeRecursively();
        throw;
    }
    if (!parent.rename(staging, info.fileName())) {
        QDir(stagingPath).removeRecursively();
        if (holdsRegister(folder)) {
            return; // another start laid it out at the same moment
        }
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate("datafolder", "Cannot make the data folder %1")
                          .arg(native(folder)));
    }
}

} // namespace

QString ChooseDataFolder(const Candidates& candidates) {
    if (!candidates.requested.isEmpty()) {
        return cleanFolder(candidates.requested);
    }
    if (!candidates.executableFolder.isEmpty() && holdsRegister(candidates.executableFolder)) {
        return cleanFolder(candidates.executableFolder);
    }
    return candidates.perUserFolder.isEmpty() ? QString() : cleanFolder(candidates.perUserFolder);
}

QStringList TemplateCandidates(const QString& executableFolder) {
    QStringList candidates;
    auto add = [&candidates](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !candidates.contains(clean)) {
            candidates << clean;
        }
    };
    add(QDir(executableFolder).filePath(QStringLiteral(ZIDUVO_TEMPLATE_FROM_BIN)));
    add(QStringLiteral(ZIDUVO_INSTALLED_TEMPLATE));
    const QStringList shared =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("ziduvo"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : shared) {
        add(folder);
    }
    return candidates;
}

QString FindTemplate(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        if (holdsTemplate(folder)) {
            return folder;
        }
    }
    return QString();
}

bool ReadyDataFolder(const QString& folder, const QStringList& templateCandidates) {
    if (folder.isEmpty()) {
        throw Failure(err::PathNotFound,
                      QCoreApplication::translate(
                          "datafolder",
                          "No data folder was named, and this account has no per-user "
                          "data folder (is HOME set?)"));
    }
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) {
        layOutNewFolder(folder, templateCandidates);
        return true;
    }
    if (!info.isDir()) {
        throw Failure(err::PathFileAccess, QCoreApplication::translate(
                                               "datafolder", "The data folder %1 is not a folder")
                                               .arg(native(folder)));
    }
    // The register and its journal are written beside it: both the folder and the register
    // must be writable, or the first save would fail half-way into the assistant's work.
    const QFileInfo registerFile(store::RegisterPath(folder));
    if (!info.isWritable()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "datafolder", "The data folder %1 may not be written by this account")
                          .arg(native(folder)));
    }
    if (registerFile.exists() && !registerFile.isWritable()) {
        throw Failure(err::PathFileAccess,
                      QCoreApplication::translate(
                          "datafolder", "The register %1 may not be written by this account")
                          .arg(native(registerFile.filePath())));
    }
    // After an update of the program, its newer help document replaces the one laid out
    // earlier, unless the shop has edited that one. A folder without a register is left alone.
    const QString source = registerFile.exists() ? FindTemplate(templateCandidates) : QString();
    if (!source.isEmpty()) {
        try {
            LayOutHelp(SourcesIn(source).helpDocument,
                       QDir(folder).filePath(QString::fromLatin1(HelpFileName)));
        } catch (const Failure&) {
            // The old document still helps; the register is what the program runs on.
        }
    }
    return false;
}

} // namespace datafolder
