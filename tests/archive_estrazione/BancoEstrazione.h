/*
 * Sets up one test's world: a temporary folder, an application context, a document and queued
 * answers for the dialogs. A test queues its answers, opens a.zip and runs an operation, then
 * compares the files under Out and the dialogs shown with what it expects. Opening must succeed
 * before an operation runs, so both ways of opening report failure as false.
 */
#pragma once

// One archive opened in a document, in a clean world with scripted dialogs.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"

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
        if (doc.ApriZip(Zip(), 0) != CKerboDoc::Aperto)
            return false;
        doc.SegnaAperto(true);
        doc.ImpostaPercorso(Zip());
        return true;
    }
    // Gives the first match, or -1 for an absent name, which a test must rule out before it passes
    // the index on.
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
    const QList<platform::ShownDialog>& Mostrati() const { return ambiente.ui.shown(); }
    void Rispondi(const QStringList& aRisposte)
    {
        for (const QString& strRisposta : aRisposte)
            ambiente.ui.addAnswer(strRisposta);
    }
};
