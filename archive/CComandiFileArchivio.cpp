/*
 * Moves, copies, renames, deletes and mails the archive file itself. Move, copy and rename choose
 * a target, close the archive, act on the file, then give the document its new path and reopen it;
 * when the file step fails, the document reopens on its old path. Archives on the drive A: go
 * through FloppyDrive and CCopiaFile, the others mostly through POSIX calls. The free functions
 * touch only files, while the methods look after the document, the window and the messages.
 */
#include "CComandiFileArchivio.h"

#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CCopiaFile.h"
#include "CKerboDoc.h"
#include "CRinominaArchivio.h"
#include "CSiNoTutti.h"
#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "IAggiornaFinestra.h"
#include "IVistaLista.h"
#include "Shell.h"
#include "Testi.h"
#include "UiService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

platform::UiService& Ui()
{
    return platform::UiService::current();
}

// Moves the file, replacing the target; across file systems it becomes a copy and a delete.
bool SpostaFile(const QString& strDa, const QString& strA)
{
    // The encoded names are kept in variables because the system calls take pointers into them.
    const QByteArray da = QFile::encodeName(strDa);
    const QByteArray a = QFile::encodeName(strA);
    if (::rename(da.constData(), a.constData()) == 0)
        return true;
    // EXDEV is how rename says that the two paths lie on different file systems. Only then is a
    // copy worth trying; any other error fails at once and leaves the source where it was.
    if (errno != EXDEV || !CCopiaFile::Copia(strDa, strA))
        return false;
    // The source goes only once the copy is complete. If it cannot be deleted, the copy is removed
    // and the move counts as failed, so the archive does not end up in two places.
    if (::unlink(da.constData()) == 0)
        return true;
    ::unlink(a.constData());
    return false;
}

// An archive on the drive A: is copied off the disk; moving it also deletes it there, and a
// delete that fails takes the copy back.
bool TrasferisciDalFloppy(const QString& strDa, const QString& strA, bool bSposta)
{
    if (!CCopiaFile::Copia(strDa, strA))
        return false;
    if (!bSposta || platform::FloppyDrive::current().remove(strDa) == platform::FloppyStatus::Ok)
        return true;
    QFile::remove(strA);
    return false;
}

// Renames without ever replacing a file of the new name; 0 or the errno of the failure.
int RinominaFile(const QString& strDa, const QString& strA)
{
    // An unchanged name has to succeed here, since a rename that refuses to replace would find the
    // file itself and answer EEXIST.
    if (strDa == strA)
        return 0;
    const QByteArray da = QFile::encodeName(strDa);
    const QByteArray a = QFile::encodeName(strA);
    if (::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL comes from a file system that does not support the flag, ENOSYS from a kernel without
    // the call. Everything else, EEXIST included, is the real outcome and goes back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the no-replace rename: look first.
    struct stat stato {};
    // lstat does not follow links, so even a symbolic link that points nowhere counts as a taken
    // name.
    if (::lstat(a.constData(), &stato) == 0)
        return EEXIST;
    return ::rename(da.constData(), a.constData()) == 0 ? 0 : errno;
}

// The same on the drive A:, which renames by a copy under the new name and a delete.
int RinominaSulFloppy(const QString& strDa, const QString& strA)
{
    // Has to come before the check for an existing target, which would otherwise report the
    // archive as being in its own way.
    if (CCopiaFile::StessoFile(strDa, strA))
        return 0;
    platform::FloppyDrive& unita = platform::FloppyDrive::current();
    if (unita.exists(strA))
        return EEXIST;
    // Failures of the copy or the delete come back as EIO, which has no case in TestoErroreFile
    // and so gets the general message.
    if (!CCopiaFile::Copia(strDa, strA))
        return EIO;
    if (unita.remove(strDa) == platform::FloppyStatus::Ok)
        return 0;
    unita.remove(strA);
    return EIO;
}

// The file layer's failure in words for the user.
QString TestoErroreFile(int nErrore, const QString& strPercorso)
{
    switch (nErrore) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return QStringLiteral("Impossibile rinominare lo Zip: il file %1 esiste già.").arg(strPercorso);
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Impossibile rinominare lo Zip: accesso a %1 negato.").arg(strPercorso);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Impossibile rinominare lo Zip: il percorso %1 non esiste.").arg(strPercorso);
    case ENAMETOOLONG:
        return QStringLiteral("Impossibile rinominare lo Zip: il nome %1 è troppo lungo.").arg(strPercorso);
    case ENOSPC:
        return QStringLiteral("Impossibile rinominare lo Zip: il disco è pieno.");
    default:
        return QStringLiteral("Impossibile rinominare lo Zip in %1.").arg(strPercorso);
    }
}

}  // namespace

CComandiFileArchivio::CComandiFileArchivio(CKerboDoc& doc, IVistaLista& vista, IAggiornaFinestra& finestra)
    : m_doc(doc), m_vista(vista), m_finestra(finestra)
{
}

QString CComandiFileArchivio::NomeArchivio() const
{
    // Paths on the drive A: are separated by backslashes, which QFileInfo does not split on Linux,
    // so they need their own way to get the file name.
    if (platform::FloppyPath::isOnFloppy(m_doc.Percorso()))
        return platform::FloppyPath::fileName(m_doc.Percorso());
    return QFileInfo(m_doc.Percorso()).fileName();
}

QString CComandiFileArchivio::ScegliCartella(Testo::Id nTitolo, const QString& strInizio)
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::Folder;
    richiesta.caption = Stringa(nTitolo);
    richiesta.directory = strInizio;
    const platform::FileDialogResult scelta = Ui().fileDialog(richiesta);
    // A cancelled dialog, a missing path and an empty path all give an empty string, which
    // Trasferisci takes as giving up.
    if (!scelta.accepted || scelta.paths.isEmpty() || scelta.paths.constFirst().isEmpty())
        return {};
    QString strCartella = scelta.paths.constFirst();
    // The slash at the end lets the caller append the file name directly; a root folder "/" stays
    // as it is.
    if (!strCartella.endsWith(QLatin1Char('/')))
        strCartella += QLatin1Char('/');
    return strCartella;
}

// --- Move and copy -----------------------------------------------------------------------------

void CComandiFileArchivio::Sposta()
{
    Trasferisci(Trasferimento::Sposta);
}

void CComandiFileArchivio::Copia()
{
    Trasferisci(Trasferimento::Copia);
}

void CComandiFileArchivio::Trasferisci(Trasferimento tipo)
{
    const bool bSposta = tipo == Trasferimento::Sposta;
    // The browser starts beside the archive.
    const QString strCartella =
        ScegliCartella(bSposta ? Testo::TitoloCartellaSpostamento : Testo::TitoloCartellaCopia,
                       QDir::isAbsolutePath(m_doc.Percorso()) ? QFileInfo(m_doc.Percorso()).absolutePath() : QString());
    if (strCartella.isEmpty())
        return;
    // Both paths are worked out while the document still has its old one, because NomeArchivio
    // reads it and CambiaPercorso replaces it further down.
    const QString strOrigine = m_doc.Percorso();
    const QString strBersaglio = strCartella + NomeArchivio();

    // Closed before the target is checked or written, so each early return from here on has to try
    // to reopen the document first.
    m_doc.ChiudiZip(false);
    if (QFileInfo::exists(strBersaglio)) {
        if (CSiNoTutti::Rifiutata(CSiNoTutti::ChiediSovrascrittura(strBersaglio))) {
            m_doc.Riapri();
            return;
        }
    }

    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    {
        // Lives only as long as this block, so it has ended before the closing message waits for
        // the person.
        const CAttesa attesa(m_doc.Interazione());
        bool bRiuscito = false;
        if (platform::FloppyPath::isOnFloppy(strOrigine))
            bRiuscito = TrasferisciDalFloppy(strOrigine, strBersaglio, bSposta);
        else
            bRiuscito = bSposta ? SpostaFile(strOrigine, strBersaglio) : CCopiaFile::Copia(strOrigine, strBersaglio);
        if (!bRiuscito) {
            m_doc.Riapri();
            return;
        }
        // Changed only after the file work succeeded, and before Riapri, which then opens the
        // target. After a copy too, the document goes on with the new file and not with the
        // original.
        m_doc.CambiaPercorso(strBersaglio);
        // When the target cannot be reopened, the recent files, the title and the success message
        // are all skipped.
        if (!m_doc.Riapri()) {
            contesto.AzzeraProgresso();
            return;
        }
        contesto.AggiungiFileRecente(strBersaglio);
    }
    m_finestra.AggiornaTitolo();
    Ui().messageBox(platform::MessageIcon::Information,
                    Stringa(bSposta ? Testo::TitoloSpostatoNellaCartella : Testo::TitoloCopiatoNellaCartella),
                    Stringa(bSposta ? Testo::SpostatoNellaCartella : Testo::CopiatoNellaCartella));
}

// --- Rename ------------------------------------------------------------------------------------

void CComandiFileArchivio::Rinomina()
{
    QString strNome;
    CRinominaArchivio dialogo(&strNome);
    if (Ui().runDialog(dialogo) != QDialog::Accepted)
        return;

    const QString strPercorsoZip = m_doc.PercorsoZip().isEmpty() ? m_doc.Percorso() : m_doc.PercorsoZip();
    const bool bSulFloppy = platform::FloppyPath::isOnFloppy(strPercorsoZip);
    // Only the last part of the path changes: "A:\old.zip" with the name "new.zip" gives
    // "A:\new.zip", and "/home/old.zip" gives "/home/new.zip".
    const QString strNuovo = bSulFloppy
                                 ? strPercorsoZip.left(strPercorsoZip.lastIndexOf(QLatin1Char('\\')) + 1) + strNome
                                 : QFileInfo(strPercorsoZip).path() + QLatin1Char('/') + strNome;
    m_doc.ChiudiZip(false);

    // Both functions return 0 or an errno value and refuse a name that is already taken. Unlike
    // the move, a rename offers no question about overwriting.
    const int nErrore =
        bSulFloppy ? RinominaSulFloppy(m_doc.Percorso(), strNuovo) : RinominaFile(m_doc.Percorso(), strNuovo);
    if (nErrore != 0) {
        Ui().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(),
                        TestoErroreFile(nErrore, strNuovo));
        // The path has not been changed at this point, so this opens the archive again under its
        // old name.
        m_doc.Riapri();
        return;
    }

    // Has to come before Riapri, as the old name no longer exists on the disk.
    m_doc.CambiaPercorso(strNuovo);
    m_doc.Riapri();
    CContestoApplicazione::Corrente().AggiungiFileRecente(strNuovo);
    m_finestra.AggiornaTitolo();
    m_vista.AggiornaLista();
}

// --- Delete ------------------------------------------------------------------------------------

void CComandiFileArchivio::Elimina()
{
    // Any answer but Yes returns while the archive is still open and untouched.
    if (Ui().messageBox(platform::MessageIcon::Question, Stringa(Testo::TitoloEliminazioneZip),
                        Stringa(Testo::DomandaEliminareZip), platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    m_doc.ChiudiZip(false);
    m_doc.SegnaAperto(false);

    {
        // The block ends this object before the window is closed.
        const CAttesa attesa(m_doc.Interazione());
        // A file that cannot be deleted is not reported: the window closes all the same.
        if (platform::FloppyPath::isOnFloppy(m_doc.Percorso()))
            platform::FloppyDrive::current().remove(m_doc.Percorso());
        else
            QFile::remove(m_doc.Percorso());
        CContestoApplicazione::Corrente().RimuoviPrimoFileRecente();
        m_finestra.AggiornaPaginaIniziale();
    }
    // Kept as the last step, so that nothing after it uses the document or the view.
    m_vista.ChiudiFinestra();
}

// --- Send by mail ------------------------------------------------------------------------------

bool CComandiFileArchivio::InviaPerPosta()
{
    // A document without a path has no file to attach, so the shell is not called.
    if (m_doc.Percorso().isEmpty())
        return false;
    return platform::Shell::current().sendMail(m_doc.Percorso());
}

bool CComandiFileArchivio::PostaDisponibile()
{
    return platform::Shell::current().canSendMail();
}
