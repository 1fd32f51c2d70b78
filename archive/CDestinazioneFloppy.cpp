#include "CDestinazioneFloppy.h"

#include "FloppyDrive.h"
#include "FloppyPath.h"
#include "PrivateRuntime.h"
#include "Testi.h"

#include <QFile>

namespace {

// Inserting and looking up must both use this key, so that "Docs/A.TXT" and "docs/a.txt" count as
// one name.
QString Chiave(const QString& strNome)
{
    return strNome.toLower();
}

// The part before the last "/", or nothing.
QString Sopra(const QString& strNome)
{
    // "docs/sub/a.txt" gives "docs/sub"; "a.txt" gives an empty string, which is what ends the
    // loop in FaiCartelle.
    const qsizetype nBarra = strNome.lastIndexOf(QLatin1Char('/'));
    return nBarra < 0 ? QString() : strNome.left(nBarra);
}

}  // namespace

CDestinazioneFloppy::CDestinazioneFloppy(const QString& strDestinazione)
    : m_unita(platform::FloppyDrive::current()), m_strDestinazione(strDestinazione)
{
}

CDestinazioneFloppy::~CDestinazioneFloppy() = default;

bool CDestinazioneFloppy::Prepara()
{
    m_pCartella = platform::PrivateRuntime::newScratchFolder(QStringLiteral("verso-floppy"));
    if (!m_pCartella) {
        m_strMotivo = QStringLiteral("La cartella temporanea di Kerbo non è disponibile.");
        return false;
    }
    QStringList aNomi;
    const platform::FloppyStatus stato = m_unita.listAll(&aNomi);
    if (stato != platform::FloppyStatus::Ok)
        return Fallisci(stato, platform::FloppyPath::nameBelow(m_strDestinazione, {}));
    for (const QString& strNome : std::as_const(aNomi))
        m_aPresenti.insert(Chiave(strNome));
    return true;
}

QString CDestinazioneFloppy::CartellaLocale() const
{
    return m_pCartella ? m_pCartella->path() : QString();
}

bool CDestinazioneFloppy::Esiste(const QString& strBersaglio) const
{
    return m_aPresenti.contains(Chiave(platform::FloppyPath::nameOnDisk(strBersaglio)));
}

bool CDestinazioneFloppy::Posa(const QString& strRelativo, bool bCartella)
{
    const QString strNome = platform::FloppyPath::nameBelow(m_strDestinazione, strRelativo);
    // With an empty name there is no folder to make, so the entry counts as done.
    if (bCartella)
        return strNome.isEmpty() || FaiCartelle(strNome);
    const QString strLocale = m_pCartella->filePath(strRelativo);
    const QString strCartella = Sopra(strNome);
    if (!strCartella.isEmpty() && !FaiCartelle(strCartella))
        return false;
    const platform::FloppyStatus stato = m_unita.copyOn(strLocale, strNome);
    // The staged copy goes even when the disk refused it; the status was kept beforehand for the
    // message.
    QFile::remove(strLocale);
    if (stato != platform::FloppyStatus::Ok)
        return Fallisci(stato, strNome);
    m_aPresenti.insert(Chiave(strNome));
    return true;
}

bool CDestinazioneFloppy::FaiCartelle(const QString& strNome)
{
    if (m_aPresenti.contains(Chiave(strNome)))
        return true;
    const platform::FloppyStatus stato = m_unita.makeFolders(strNome);
    if (stato != platform::FloppyStatus::Ok)
        return Fallisci(stato, strNome);
    // The parents are on the disk now as well: "docs/a/b" records "docs/a/b", "docs/a" and "docs",
    // which spares later entries another call to the drive.
    for (QString strCartella = strNome; !strCartella.isEmpty(); strCartella = Sopra(strCartella))
        m_aPresenti.insert(Chiave(strCartella));
    return true;
}

bool CDestinazioneFloppy::Fallisci(platform::FloppyStatus stato, const QString& strNome)
{
    const QString strPercorso = QLatin1Char('"') + platform::FloppyPath::kerboPath(strNome) + QLatin1Char('"');
    switch (stato) {
    case platform::FloppyStatus::NoDisk:
        m_strMotivo = QStringLiteral("Nel lettore A: non c'è un dischetto.");
        break;
    case platform::FloppyStatus::WriteProtected:
    case platform::FloppyStatus::Unreadable:
        m_strMotivo = Stringa(Testo::FloppyProtetto);
        break;
    case platform::FloppyStatus::DiskFull:
        m_strMotivo = QStringLiteral("Il dischetto è pieno: %1 non è stato scritto.").arg(strPercorso);
        break;
    default:
        m_strMotivo = QStringLiteral("Impossibile creare %1 sul floppy.").arg(strPercorso);
        break;
    }
    return false;
}
