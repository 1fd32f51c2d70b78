#pragma once

// One archive opened in a document, in a clean world with scripted dialogs.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneEstrazione.h"

#include <QTemporaryDir>
#include <QTest>

struct BancoEstrazione {
    // Built first and destroyed last, so the context and the document below live inside this
    // environment.
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    CKerboDoc doc;

    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }
    QString Zip() const { return Percorso(QStringLiteral("a.zip")); }
    QString Uscita() const { return Percorso(QStringLiteral("Out")); }

    bool Apri(const QList<VoceProva>& aVoci, const QString& strPassword = {}, bool bAes = false)
    {
        return ArchivioProva::Crea(Zip(), aVoci, strPassword, {}, bAes) && ApriEsistente();
    }
    bool ApriEsistente()
    {
        if (doc.ApriZip(Zip(), zip::OpenMode::readWrite) != CKerboDoc::Aperto)
            return false;
        doc.SegnaAperto(true);
        doc.ImpostaPercorso(Zip());
        return true;
    }
    int Indice(const QString& strNome) const
    {
        for (int i = 0; i < doc.NumeroFile(); ++i)
            if (doc.NomeVoce(i) == strNome)
                return i;
        return -1;
    }
    QByteArray Contenuto(const QString& strRelativo) const
    {
        return ArchivioProva::Leggi(QDir(Uscita()).filePath(strRelativo));
    }
    bool EsisteInUscita(const QString& strRelativo) const
    {
        return QFileInfo::exists(QDir(Uscita()).filePath(strRelativo));
    }
    // The chosen entries into the output folder as the front ends extract them: with the
    // questions and the report (bMessaggi) or without either; bTemporanei puts what was written
    // on the temporary files.
    CEsitoOperazione Selezionati(const QList<int>& aFile, const QList<int>& aContenuto, const QString& strSottocartella,
                                 bool bTemporanei, bool bMessaggi)
    {
        COperazioneEstrazione::Richiesta richiesta;
        richiesta.strDestinazione = Uscita();
        richiesta.bSelezione = true;
        richiesta.aFile = aFile;
        richiesta.aContenutoCartelle = aContenuto;
        richiesta.strSottocartella = strSottocartella;
        richiesta.bDomande = bMessaggi;
        richiesta.bTemporanei = bTemporanei;
        richiesta.rapporto =
            bMessaggi ? COperazioneEstrazione::Rapporto::Completo : COperazioneEstrazione::Rapporto::Nessuno;
        return COperazioneEstrazione(doc, contesto).Esegui(richiesta);
    }
    // Every entry, replacing what is there, onto the temporary files (as for an installer).
    CEsitoOperazione TuttoNeiTemporanei()
    {
        COperazioneEstrazione::Richiesta richiesta;
        richiesta.strDestinazione = Uscita();
        richiesta.bDomande = false;
        richiesta.bTemporanei = true;
        return COperazioneEstrazione(doc, contesto).Esegui(richiesta);
    }
    const QList<platform::ShownDialog>& Mostrati() const { return ambiente.ui.shown(); }
    void Rispondi(const QStringList& aRisposte)
    {
        for (const QString& strRisposta : aRisposte)
            ambiente.ui.addAnswer(strRisposta);
    }
};
