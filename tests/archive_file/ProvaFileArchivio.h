/*
 * Sets up what a CKerboDoc needs in a test: Crea writes a zip in a temporary folder, and Apri
 * opens it in a new document, then registers its path with the recording context and window. A
 * test then drives the document, queues dialog answers with Rispondi before the call that needs
 * them, and reads back what was shown through Mostrati. NomiNelFile and NomiNelDocumento list the
 * entries from the disk and from the open document, so a test can tell whether a change has
 * reached the file.
 */
#pragma once

// A document over an archive made for the test, in a world whose application records the
// recent files, the list of open archives and the wait dialog, and whose window records the
// refreshes asked for.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "IAggiornaFinestra.h"
#include "IFinestraArchivio.h"
#include "OsservaAttese.h"
#include "StringTable.h"
#include "UiService.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

class ContestoFile : public CContestoApplicazione {
public:
    void AzzeraProgresso() override { ++m_nAzzeramenti; }
    // The recent-files list keeps four paths, the newest first.
    void AggiungiFileRecente(const QString& strPercorso) override
    {
        // Removing the path first keeps it unique: with A, B, C, D, opening C gives C, A, B, D,
        // while a new E gives E, A, B, C.
        m_aRecenti.removeAll(strPercorso);
        m_aRecenti.prepend(strPercorso);
        while (m_aRecenti.size() > 4)
            m_aRecenti.removeLast();
    }
    void RimuoviPrimoFileRecente() override
    {
        if (!m_aRecenti.isEmpty())
            m_aRecenti.removeFirst();
    }
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override
    {
        // A path that is not in the map gives a null pointer and is not inserted.
        return m_aAperti.value(strPercorso);
    }
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override
    {
        m_aAperti.insert(strPercorso, pFinestra);
    }
    void RimuoviFileAperto(const QString& strPercorso) override { m_aAperti.remove(strPercorso); }

    OsservaAttese m_attese;
    int m_nAzzeramenti = 0;
    QStringList m_aRecenti;
    // Keyed by the exact path string, so a different case or separator counts as another archive.
    // The windows are not owned.
    QMap<QString, IFinestraArchivio*> m_aAperti;
};

// The archive window, as the document and the file commands see it.
class FinestraProva : public IAggiornaFinestra, public IFinestraArchivio {
public:
    void AggiornaTitolo() override { ++m_nTitoli; }
    void AggiornaPaginaIniziale() override { ++m_nPagineIniziali; }
    bool LayoutEsplora() const override { return true; }
    void Mostra() override {}
    void Attiva() override {}
    void Chiudi() override {}
    void AggiornamentoIniziale() override {}
    void ImpostaTitolo(const QString&) override {}

    int m_nTitoli = 0;
    int m_nPagineIniziali = 0;
};

struct ProvaFileArchivio {
    AmbienteProva ambiente;
    ContestoFile contesto;
    FinestraProva finestra;
    QTemporaryDir cartella;
    // Built from cartella, so it must stay declared after it.
    QString strPercorso = cartella.filePath(QStringLiteral("prova.zip"));
    std::unique_ptr<CKerboDoc> pDoc;

    ProvaFileArchivio() { contesto.ImpostaCartellaTemporanea(cartella.filePath(QStringLiteral("temp"))); }
    // The document goes first, while the window it points to and the folder holding its archive
    // still exist.
    ~ProvaFileArchivio() { pDoc.reset(); }
    ProvaFileArchivio(const ProvaFileArchivio&) = delete;
    ProvaFileArchivio& operator=(const ProvaFileArchivio&) = delete;

    // Makes the archive and opens it as the classic window does.
    bool Crea(const QList<VoceProva>& aVoci, const QString& strPassword = {})
    {
        // If the archive cannot be written, Apri is not run and pDoc stays as it was.
        return ArchivioProva::Crea(strPercorso, aVoci, strPassword) && Apri();
    }

    bool Apri()
    {
        // Replaces any earlier document, so references taken from Doc() before this call are no
        // longer valid. If the open fails, pDoc holds the new unopened document and nothing is
        // registered in the context.
        pDoc = std::make_unique<CKerboDoc>();
        if (pDoc->ApriZip(strPercorso, zip::OpenMode::readWrite, 0) != CKerboDoc::Aperto)
            return false;
        pDoc->SegnaAperto(true);
        pDoc->ImpostaPercorso(strPercorso);
        pDoc->ImpostaTitolo(strPercorso);
        pDoc->ImpostaFinestra(&finestra);
        pDoc->CalcolaTotali(false);
        contesto.AggiungiFileRecente(strPercorso);
        contesto.AggiungiFileAperto(strPercorso, &finestra);
        return true;
    }

    // Needs an earlier Crea or Apri, as pDoc is null until then.
    CKerboDoc& Doc() { return *pDoc; }

    void Rispondi(const QStringList& aRisposte)
    {
        for (const QString& strRisposta : aRisposte)
            ambiente.ui.addAnswer(strRisposta);
    }

    QList<platform::ShownDialog> Mostrati(const QString& strTipo) const
    {
        QList<platform::ShownDialog> aMostrati;
        for (const platform::ShownDialog& mostrato : ambiente.ui.shown())
            if (mostrato.kind == strTipo)
                aMostrati << mostrato;
        return aMostrati;
    }

    // The entry names of the archive file as another program reading it now would see them.
    static QStringList NomiNelFile(const QString& strFile)
    {
        QStringList aNomi;
        try {
            zip::Archive archivio;
            archivio.open(strFile.toStdString(), zip::OpenMode::readOnly);
            zip::EntryInfo info;
            // An entry whose information cannot be read is skipped, so the list can be shorter
            // than entryCount.
            for (int i = 0; i < archivio.entryCount(); ++i)
                if (archivio.entryInfo(i, info))
                    aNomi << QString::fromStdString(info.name);
        } catch (const std::exception&) {
            // Names read before the failure stay in the list and the marker follows them, so the
            // caller's comparison fails visibly instead of the exception ending the test.
            aNomi << QStringLiteral("<illeggibile>");
        }
        return aNomi;
    }

    // The names the document sees in its open archive.
    QStringList NomiNelDocumento() const
    {
        QStringList aNomi;
        for (int i = 0; i < pDoc->NumeroFile(); ++i)
            aNomi << pDoc->NomeVoce(i);
        return aNomi;
    }
};

// A failed QCOMPARE returns from this helper only; the calling test is marked as failed but goes
// on.
inline void VerificaMessaggio(const platform::ShownDialog& mostrato, platform::MessageIcon icona,
                              const QString& strDidascalia, const QString& strTesto)
{
    QCOMPARE(mostrato.kind, QStringLiteral("messaggio"));
    QCOMPARE(mostrato.icon, icona);
    QCOMPARE(mostrato.caption, strDidascalia);
    QCOMPARE(mostrato.text, strTesto);
}
