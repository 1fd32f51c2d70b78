/*
 * Builds small archives and runs peer tools, so that tests can compare the archive library with
 * another implementation. One path writes entries through the library itself; the other passes
 * them as command-line arguments to a Python script, started by the same process helper that tests
 * can call directly. Two file helpers read and write whole files. No state is kept between calls,
 * and failures come back as return values or an empty result.
 */
#include "ArchivioProva.h"

#include "Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ArchivioProva {

bool Crea(const QString& strPercorso, const QList<VoceProva>& aVoci, const QString& strPassword,
          const QString& strCommento, bool bAes)
{
    // Exceptions derived from std::exception end here as false, so a caller has one failure result
    // to check.
    try {
        zip::Archive archivio;
        archivio.open(strPercorso.toStdString(), zip::OpenMode::create);
        if (!strPassword.isEmpty())
            archivio.setPassword(strPassword.toStdString());
        if (bAes)
            archivio.setEncryption(zip::Encryption::aes256);
        for (const VoceProva& voce : aVoci) {
            zip::EntryInfo intestazione;
            intestazione.name = voce.strNome.toStdString();
            intestazione.comment = voce.strCommento.toStdString();
            intestazione.externalAttributes = voce.nAttributi;
            if (!archivio.openNewEntry(intestazione, voce.nLivello))
                return false;
            // Empty content skips the write, but the entry is still opened and closed: this is how
            // directories and empty files get in.
            if (!voce.contenuto.isEmpty() &&
                !archivio.writeNewEntry(voce.contenuto.constData(), static_cast<size_t>(voce.contenuto.size())))
                return false;
            if (!archivio.closeNewEntry())
                return false;
        }
        if (!strCommento.isEmpty())
            archivio.setArchiveComment(strCommento.toStdString());
        archivio.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A file that cannot be opened and an empty one give the same empty array.
QByteArray Leggi(const QString& strPercorso)
{
    QFile file(strPercorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Scrivi(const QString& strPercorso, const QByteArray& contenuto)
{
    // QFile does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(strPercorso).absolutePath());
    QFile file(strPercorso);
    if (file.open(QIODevice::WriteOnly))
        file.write(contenuto);
}

int Esegui(const QString& strProgramma, const QStringList& aArgomenti, QByteArray* pUscita, const QString& strCartella)
{
    const QString strEseguibile = QStandardPaths::findExecutable(strProgramma);
    if (strEseguibile.isEmpty())
        return -1;
    QProcess processo;
    // Error output is merged into standard output, so pUscita receives both.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    if (!strCartella.isEmpty())
        processo.setWorkingDirectory(strCartella);
    processo.start(strEseguibile, aArgomenti);
    processo.waitForFinished(120000);
    if (pUscita)
        *pUscita = processo.readAll();
    // A crash gives -1, the same value as a program that is not found.
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

bool CreaAltrove(const QString& strPercorso, const QList<VoceProva>& aVoci, int nSistema)
{
    // Each entry as name, attributes and data in hexadecimal, one argument each.
    QStringList aArgomenti{QStringLiteral("-c"),
                           QStringLiteral("import sys, zipfile\n"
                                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                          "    for i in range(3, len(sys.argv), 3):\n"
                                          "        info = zipfile.ZipInfo(sys.argv[i], (2020, 5, 17, 10, 30, 0))\n"
                                          "        info.create_system = int(sys.argv[2])\n"
                                          "        info.external_attr = int(sys.argv[i + 1])\n"
                                          "        z.writestr(info, bytes.fromhex(sys.argv[i + 2]))\n"),
                           strPercorso, QString::number(nSistema)};
    // With -c, sys.argv[1] is the path and sys.argv[2] the system, so entries start at 3 in groups
    // of three: two entries fill 3 to 8. Hexadecimal lets data with zero bytes pass as an
    // argument.
    for (const VoceProva& voce : aVoci)
        aArgomenti << voce.strNome << QString::number(voce.nAttributi) << QString::fromLatin1(voce.contenuto.toHex());
    return Esegui(QStringLiteral("python3"), aArgomenti) == 0;
}

}  // namespace ArchivioProva
