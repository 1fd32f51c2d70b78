#include "CCopieInModifica.h"

#include "Archive.h"
#include "CAttesa.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiornamento.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Programs write a file in several steps (and some write a new one and rename it over the old):
// the copy is looked at once it has been quiet this long.
constexpr int ritardoMs = 400;

}  // namespace

CCopieInModifica::CCopieInModifica(CKerboDoc& doc, QObject* pGenitore) : QObject(pGenitore), m_doc(doc)
{
    m_ritardo.setSingleShot(true);
    m_ritardo.setInterval(ritardoMs);
    connect(&m_ritardo, &QTimer::timeout, this, &CCopieInModifica::Controlla);
    connect(&m_osservatore, &QFileSystemWatcher::fileChanged, this, &CCopieInModifica::Cambiamento);
    connect(&m_osservatore, &QFileSystemWatcher::directoryChanged, this, &CCopieInModifica::Cambiamento);
    s_aTutte.append(this);
}

CCopieInModifica::~CCopieInModifica()
{
    s_aTutte.removeOne(this);
}

void CCopieInModifica::Dimentica(const QStringList& aPercorsi)
{
    for (CCopieInModifica* pCopie : std::as_const(s_aTutte))
        for (const QString& strPercorso : aPercorsi)
            pCopie->Lascia(strPercorso);
}

void CCopieInModifica::Lascia(const QString& strPercorso)
{
    const qsizetype n = Posizione(strPercorso);
    if (n < 0)
        return;
    m_aCopie.removeAt(n);
    m_osservatore.removePath(strPercorso);
}

CCopieInModifica::StatoFile CCopieInModifica::Stato(const QString& strPercorso)
{
    struct stat st {};
    if (::stat(QFile::encodeName(strPercorso).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_ino)};
}

CCopieInModifica::Voce CCopieInModifica::VoceDi(int nIndice) const
{
    const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
    if (!pInfo)
        return {};
    return {pInfo->name, pInfo->crc, pInfo->compressedSize, pInfo->uncompressedSize, pInfo->dosTime, pInfo->dosDate};
}

bool CCopieInModifica::Uguale(int nIndice, const Voce& voce) const
{
    const zip::EntryInfo* pInfo = m_doc.Voce(nIndice);
    return pInfo && pInfo->name == voce.strNome && pInfo->crc == voce.nCrc &&
           pInfo->compressedSize == voce.nCompresso && pInfo->uncompressedSize == voce.nOriginale &&
           pInfo->dosTime == voce.nOra && pInfo->dosDate == voce.nData;
}

void CCopieInModifica::Osserva(const QString& strPercorso, int nIndice)
{
    for (CCopieInModifica* pAltre : std::as_const(s_aTutte))
        if (pAltre != this)
            pAltre->Lascia(strPercorso);
    Copia copia{strPercorso, nIndice, VoceDi(nIndice), Stato(strPercorso)};
    bool bNuova = true;
    for (Copia& osservata : m_aCopie) {
        if (osservata.strPercorso == strPercorso) {
            osservata = copia;
            bNuova = false;
        }
    }
    if (bNuova)
        m_aCopie.append(copia);
    // The folder too: a program that writes a new file and renames it over the copy ends the
    // watch of the file it replaced.
    const QString strCartella = QFileInfo(strPercorso).absolutePath();
    if (!m_osservatore.directories().contains(strCartella))
        m_osservatore.addPath(strCartella);
    if (!m_osservatore.files().contains(strPercorso))
        m_osservatore.addPath(strPercorso);
}

void CCopieInModifica::Smetti()
{
    m_ritardo.stop();
    m_aCopie.clear();
    if (!m_osservatore.files().isEmpty())
        m_osservatore.removePaths(m_osservatore.files());
    if (!m_osservatore.directories().isEmpty())
        m_osservatore.removePaths(m_osservatore.directories());
}

QStringList CCopieInModifica::Osservate() const
{
    QStringList aPercorsi;
    for (const Copia& copia : m_aCopie)
        aPercorsi << copia.strPercorso;
    return aPercorsi;
}

void CCopieInModifica::Cambiamento()
{
    m_ritardo.start();
}

int CCopieInModifica::Ritrova(const Copia& copia) const
{
    if (Uguale(copia.nIndice, copia.voce))
        return copia.nIndice;
    int nTrovato = -1;
    for (int i = 0; i < m_doc.NumeroFile(); ++i) {
        if (!Uguale(i, copia.voce))
            continue;
        if (nTrovato >= 0)
            return -1;
        nTrovato = i;
    }
    return nTrovato;
}

qsizetype CCopieInModifica::Posizione(const QString& strPercorso) const
{
    for (qsizetype i = 0; i < m_aCopie.size(); ++i)
        if (m_aCopie.at(i).strPercorso == strPercorso)
            return i;
    return -1;
}

void CCopieInModifica::Controlla()
{
    // Not while an operation works on the archive, nor over a dialog the person is answering:
    // the copy is looked at again a moment later.
    if (m_bChiedendo || CAttesa::InCorso() || QApplication::activeModalWidget()) {
        m_ritardo.start();
        return;
    }
    m_bChiedendo = true;
    // By path: the list may change while a question waits for its answer.
    for (const QString& strPercorso : Osservate()) {
        const qsizetype n = Posizione(strPercorso);
        const StatoFile stato = Stato(strPercorso);
        // A copy removed, or being written anew, is looked at once it is there again.
        if (n < 0 || !stato.bEsiste || stato == m_aCopie.at(n).conosciuto)
            continue;
        m_aCopie[n].conosciuto = stato;
        Copia copia = m_aCopie.at(n);
        if (!Aggiorna(copia))
            continue;
        if (const qsizetype m = Posizione(strPercorso); m >= 0) {
            m_aCopie[m].nIndice = copia.nIndice;
            m_aCopie[m].voce = copia.voce;
        }
    }
    m_bChiedendo = false;
    // The watch of a file that was replaced is gone: it is taken up again on the new file.
    for (const Copia& copia : std::as_const(m_aCopie))
        if (!m_osservatore.files().contains(copia.strPercorso) && QFileInfo::exists(copia.strPercorso))
            m_osservatore.addPath(copia.strPercorso);
}

bool CCopieInModifica::Aggiorna(Copia& copia)
{
    if (!m_doc.ZipAperto())
        return false;
    copia.nIndice = Ritrova(copia);
    COperazioneAggiornamento aggiornamento(m_doc, CContestoApplicazione::Corrente());
    if (!aggiornamento.Esegui({copia.nIndice, copia.strPercorso}))
        return false;
    copia.voce = VoceDi(copia.nIndice);
    if (m_dopoAggiornamento)
        m_dopoAggiornamento();
    return true;
}
