#include "CComandiArchivio.h"

#include "Archive.h"
#include "CCommento.h"
#include "CContestoApplicazione.h"
#include "CFormatoRighe.h"
#include "CKerboDoc.h"
#include "CProprietaDialog.h"
#include "IVistaLista.h"
#include "StringTable.h"
#include "UiService.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

platform::UiService& Ui()
{
    return platform::UiService::current();
}

QString Kb(std::uint64_t nByte)
{
    return QString::asprintf("%.2lf Kb", static_cast<double>(nByte) / 1024.0);
}

}  // namespace

CComandiArchivio::CComandiArchivio(CKerboDoc& doc, IVistaLista& vista) : m_doc(doc), m_vista(vista) {}

// --- Selection ---------------------------------------------------------------------------------

CComandiArchivio::Selezione CComandiArchivio::Raccogli(const QList<CElementoLista>& aRighe) const
{
    Selezione selezione;
    for (const CElementoLista& riga : aRighe)
        if (!riga.IsCartella())
            selezione.aFile.append(riga.m_nIndice);
    for (const CElementoLista& riga : aRighe) {
        if (!riga.IsCartella())
            continue;
        const QString strCartella = m_doc.m_strCartellaCorrente + riga.m_strNome + QLatin1Char('\\');
        selezione.aCartelle.append(strCartella);
        selezione.aContenuto.append(EntrateSotto(strCartella));
    }
    return selezione;
}

QList<int> CComandiArchivio::EntrateSotto(const QString& strCartella) const
{
    QList<int> aIndici;
    const int nFile = m_doc.NumeroFile();
    zip::EntryInfo info;
    for (int i = 0; i < nFile; ++i)
        if (m_doc.m_pZip->entryInfo(i, info) && QString::fromStdString(info.name).startsWith(strCartella))
            aIndici.append(i);
    return aIndici;
}

QString CComandiArchivio::NomeEntrata(int nIndice) const
{
    zip::EntryInfo info;
    if (!m_doc.m_pZip || !m_doc.m_pZip->entryInfo(nIndice, info))
        return {};
    return QString::fromStdString(info.name);
}

void CComandiArchivio::AggiungiNomi(const QList<int>& aIndici, const QString& strErrore,
                                    QStringList& aNomi) const
{
    zip::EntryInfo info;
    for (int nIndice : aIndici) {
        if (m_doc.m_pZip && m_doc.m_pZip->entryInfo(nIndice, info))
            aNomi.append(QString::fromStdString(info.name));
        else
            Ui().messageBox(platform::MessageIcon::None, CContestoApplicazione::Didascalia(), strErrore);
    }
}

// --- Delete ------------------------------------------------------------------------------------

void CComandiArchivio::Elimina()
{
    if (Ui().messageBox(platform::MessageIcon::Question, Stringa(61260), Stringa(61259),
                        platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    if (m_doc.RifiutaSolaLettura())
        return;
    if (m_doc.ModoDischi() == -1) {
        Ui().messageBox(platform::MessageIcon::Warning, Stringa(61279), Stringa(61278));
        return;
    }

    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    contesto.MostraAttesa();
    const bool bCartellaCorrente = !aRighe.isEmpty() && aRighe.size() == m_vista.NumeroRighe();
    const Selezione selezione = Raccogli(aRighe);

    QStringList aNomi;
    AggiungiNomi(selezione.aFile, QStringLiteral("Errore nei file Semplici"), aNomi);
    AggiungiNomi(selezione.aContenuto, QStringLiteral("Errore nelle Dir"), aNomi);

    bool bFallito = !m_doc.m_pZip;
    if (m_doc.m_pZip) {
        try {
            std::vector<std::string> aDaEliminare;
            aDaEliminare.reserve(static_cast<std::size_t>(aNomi.size()));
            for (const QString& strNome : aNomi)
                aDaEliminare.push_back(strNome.toStdString());
            m_doc.m_pZip->deleteByNames(aDaEliminare);
            m_doc.m_pZip->commit();
        } catch (const std::exception&) {
            bFallito = true;
        }
    }
    contesto.NascondiAttesa();

    if (bFallito) {
        EliminazioneFallita();
        return;
    }
    Ui().messageBox(platform::MessageIcon::None, Stringa(61217), Stringa(61221));
    m_doc.CalcolaTotali(false);
    AggiornaDopoEliminazione(selezione.aCartelle, bCartellaCorrente);
}

void CComandiArchivio::EliminazioneFallita()
{
    Ui().messageBox(platform::MessageIcon::Error, CContestoApplicazione::Didascalia(), Stringa(61220));
    if (m_doc.m_bZipAperto)
        m_doc.ChiudiZip(false);
    m_doc.m_bZipAperto = false;
    m_vista.ChiudiFinestra();
}

void CComandiArchivio::AggiornaDopoEliminazione(const QStringList& aCartelle, bool bCartellaCorrente)
{
    if (!m_vista.ModoAlbero()) {
        m_vista.AzzeraSottocartella();
        m_vista.AggiornaLista();
        return;
    }
    for (const QString& strCartella : aCartelle)
        m_vista.RimuoviPercorso(strCartella);
    // The root is never removed, even when it was emptied.
    if (bCartellaCorrente && !m_doc.m_strCartellaCorrente.isEmpty()) {
        m_vista.RimuoviPercorso(m_doc.m_strCartellaCorrente);
        RimuoviCartelleVuote(m_doc.m_strCartellaCorrente);
    }
    m_vista.AggiornaAlbero();
    m_vista.AggiornaLista();
}

void CComandiArchivio::RimuoviCartelleVuote(const QString& strCartella)
{
    // A parent is empty when no file entry lies anywhere below it; the walk up stops at the
    // first parent that still holds one.
    QStringList aVuote;
    for (qsizetype nFine = strCartella.lastIndexOf(QLatin1Char('\\'), strCartella.size() - 2); nFine > 0;
         nFine = strCartella.lastIndexOf(QLatin1Char('\\'), nFine - 1)) {
        const QString strGenitore = strCartella.left(nFine + 1);
        bool bVuota = true;
        for (int nIndice : EntrateSotto(strGenitore)) {
            if (!m_doc.IsCartella(nIndice)) {
                bVuota = false;
                break;
            }
        }
        if (!bVuota)
            break;
        aVuote.append(strGenitore);
    }
    for (const QString& strVuota : aVuote)
        m_vista.RimuoviPercorso(strVuota);
}

// --- Test --------------------------------------------------------------------------------------

void CComandiArchivio::Verifica()
{
    CContestoApplicazione& contesto = CContestoApplicazione::Corrente();
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    contesto.MostraAttesa();
    const Selezione selezione = Raccogli(aRighe);
    QList<int> aIndici = selezione.aFile + selezione.aContenuto;
    if (aIndici.isEmpty())
        for (int i = 0; i < m_doc.NumeroFile(); ++i)
            aIndici.append(i);

    QString strRisultato = QStringLiteral("Risultato \n");
    bool bTuttiBuoni = true;
    contesto.ImpostaProgresso(static_cast<int>(aIndici.size()));
    for (int nIndice : aIndici) {
        bool bBuono = false;
        try {
            bBuono = m_doc.VerificaFile(nIndice);
        } catch (const std::exception&) {
            bBuono = false;
        }
        contesto.PassoProgresso();
        if (!bBuono) {
            bTuttiBuoni = false;
            strRisultato += NomeEntrata(nIndice) + QStringLiteral("  -  ") + Stringa(61229) +
                            QStringLiteral("\r\n");
        }
    }
    contesto.NascondiAttesa();
    contesto.AzzeraProgresso();

    if (bTuttiBuoni)
        Ui().messageBox(platform::MessageIcon::Information, Stringa(61238), Stringa(61228));
    else
        Ui().messageBox(platform::MessageIcon::Error, Stringa(61238), strRisultato);
}

// --- Comment -----------------------------------------------------------------------------------

void CComandiArchivio::Commento()
{
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    QString strSoggetto = Stringa(61265);
    int nIndice = -1;
    if (aRighe.size() == 1) {
        // A single folder row stands for the archive, with no subject.
        const CElementoLista& riga = aRighe.constFirst();
        nIndice = riga.m_nIndice;
        strSoggetto = riga.IsCartella() ? QString() : NomeEntrata(nIndice);
    }
    CCommento dialogo(strSoggetto, nIndice, &m_doc);
    if (Ui().runDialog(dialogo) == QDialog::Accepted)
        m_vista.AggiornaLista();
}

// --- Password ----------------------------------------------------------------------------------

void CComandiArchivio::Password()
{
    m_doc.ChiediPassword();
}

// --- Properties --------------------------------------------------------------------------------

void CComandiArchivio::Proprieta()
{
    const QList<CElementoLista> aRighe = m_vista.RigheSelezionate();
    zip::EntryInfo info;
    const bool bFile = aRighe.size() == 1 && !aRighe.constFirst().IsCartella() && m_doc.m_pZip &&
                       m_doc.m_pZip->entryInfo(aRighe.constFirst().m_nIndice, info);

    CProprietaDialog::Valori valori;
    if (bFile) {
        valori.strNome = QString::fromStdString(info.name);
        valori.strOriginale = Kb(info.uncompressedSize);
        valori.strCompressa = Kb(info.compressedSize);
        valori.strPercentuale = CFormatoRighe::Percentuale(info.compressedSize, info.uncompressedSize);
        valori.strEtichetta = QStringLiteral("Data Ultima Modifica");
        valori.strValore = CFormatoRighe::Data(info.dosDate, info.dosTime);
    } else {
        valori.strNome = m_doc.m_strPercorso;
        valori.strOriginale = Kb(m_doc.m_nTotaleOriginale);
        valori.strCompressa = Kb(m_doc.m_nTotaleCompresso);
        valori.strPercentuale = CFormatoRighe::Percentuale(m_doc.m_nTotaleCompresso, m_doc.m_nTotaleOriginale);
        valori.strEtichetta = QStringLiteral("Totale files nello Zip");
        valori.strValore = QString::number(m_doc.NumeroFile());
    }
    CProprietaDialog dialogo(bFile, valori);
    Ui().runDialog(dialogo);
}
