/*
 * Sets up a main window for a test together with the application context around it. The context
 * looks up open archives in its own list and passes progress resets to the frame through a plain
 * pointer, which the fixture sets once the frame is created and clears after destroying it. Apri
 * writes an archive into the temporary folder, opens it through the frame and hands back the
 * active window for the test to inspect.
 */
#pragma once

// A real main window over archives made for the test: scripted dialogs, a recording shell, and
// an application context that keeps the list of open archives and sends progress to the frame.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CChildFrame.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLeftView.h"
#include "CListaFileAperti.h"
#include "CMainFrame.h"
#include "CTabellaComandi.h"
#include "OsservaAttese.h"
#include "ProfileStore.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ContestoFinestra : public CContestoApplicazione {
public:
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override { return m_lista.Trova(strPercorso); }
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override
    {
        m_lista.Aggiungi(strPercorso, pFinestra);
    }
    void RimuoviFileAperto(const QString& strPercorso) override { m_lista.Rimuovi(strPercorso); }
    void AzzeraProgresso() override
    {
        // The pointer is null while the fixture is still building the frame, and a reset is then
        // ignored.
        if (m_pFrame)
            m_pFrame->AzzeraProgresso();
    }

    CListaFileAperti m_lista;
    CMainFrame* m_pFrame = nullptr;
    OsservaAttese m_attese;
};

struct BancoFinestra {
    // Members are built from the top down and destroyed from the bottom up, so the test
    // environment is there before the context and the frame, and outlives both.
    AmbienteProva ambiente;
    ContestoFinestra contesto;
    QTemporaryDir cartella;
    std::unique_ptr<CMainFrame> pFrame = std::make_unique<CMainFrame>();

    BancoFinestra()
    {
        contesto.ImpostaCartellaTemporanea(cartella.filePath(QStringLiteral("temp")));
        QDir().mkpath(contesto.CartellaTemporanea());
        pFrame->Crea();
        contesto.m_pFrame = pFrame.get();
        pFrame->show();
    }
    ~BancoFinestra()
    {
        // The frame goes while the context and its list still exist; clearing the pointer
        // afterwards keeps the context from holding the address of a destroyed window.
        pFrame.reset();
        contesto.m_pFrame = nullptr;
    }
    BancoFinestra(const BancoFinestra&) = delete;
    BancoFinestra& operator=(const BancoFinestra&) = delete;

    QString Percorso(const QString& strNome) const { return cartella.filePath(strNome); }

    // Makes the archive and opens it in a window; nullptr when it did not open.
    CChildFrame* Apri(const QString& strNome, const QList<VoceProva>& aVoci)
    {
        const QString strPercorso = Percorso(strNome);
        if (!ArchivioProva::Crea(strPercorso, aVoci))
            return nullptr;
        if (!pFrame->ApriArchivio(strPercorso))
            return nullptr;
        return pFrame->FinestraAttiva();
    }

    CTabellaComandi& Tabella() const { return *pFrame->Tabella(); }
    bool Abilitato(int nComando) const { return Tabella().Stato(nComando).bAbilitato; }

    static QStringList Nomi(const CKerboView& lista)
    {
        QStringList aNomi;
        for (const CElementoLista& riga : lista.Righe())
            aNomi << riga.m_strNome;
        return aNomi;
    }
    static QStringList Figli(const QTreeWidgetItem* pNodo)
    {
        QStringList aNomi;
        // A null node gives an empty list, so the result of a tree lookup can be passed without a
        // check.
        for (int i = 0; pNodo && i < pNodo->childCount(); ++i)
            aNomi << pNodo->child(i)->text(0);
        return aNomi;
    }
    static int Stile()
    {
        // The default of -1 tells a missing entry from a stored 0.
        return platform::ProfileStore().getProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Stile"), -1);
    }
};
