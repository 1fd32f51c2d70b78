#pragma once

// An archive opened in a document, in a clean world with scripted dialogs, and the ways to look
// into the self-extracting files made from it.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "StubTrailer.h"

#include <QFileInfo>
#include <QTemporaryDir>

struct BancoAutoestraente {
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    CKerboDoc doc;

    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }
    QString Zip() const { return Percorso(QStringLiteral("pack.zip")); }
    QString Exe() const { return Percorso(QStringLiteral("pack.exe")); }

    static QList<VoceProva> VociTipiche()
    {
        return {VoceProva(QStringLiteral("leggimi.txt"), "Buongiorno\n"), VoceProva(QStringLiteral("docs\\"), {}),
                VoceProva(QStringLiteral("docs\\img\\logo.bin"), QByteArray(3000, 'x'), {}, 9),
                VoceProva(QStringLiteral("docs\\nota.txt"), "nota", {}, 0)};
    }

    // An archive of exactly nDimensione bytes: its comment takes up what the entries leave.
    static bool CreaDiDimensione(const QString& strPercorso, const QList<VoceProva>& aVoci, qint64 nDimensione)
    {
        if (!ArchivioProva::Crea(strPercorso, aVoci))
            return false;
        const qint64 nSenzaCommento = QFileInfo(strPercorso).size();
        if (nSenzaCommento > nDimensione)
            return false;
        const QString strCommento(static_cast<qsizetype>(nDimensione - nSenzaCommento), QLatin1Char('c'));
        return ArchivioProva::Crea(strPercorso, aVoci, {}, strCommento) && QFileInfo(strPercorso).size() == nDimensione;
    }

    bool Apri(const QList<VoceProva>& aVoci = VociTipiche())
    {
        return ArchivioProva::Crea(Zip(), aVoci) && ApriEsistente();
    }
    bool ApriEsistente()
    {
        if (doc.ApriZip(Zip(), zip::OpenMode::readWrite) != CKerboDoc::Aperto)
            return false;
        doc.SegnaAperto(true);
        doc.ImpostaPercorso(Zip());
        return true;
    }
    void Rispondi(const QStringList& aRisposte)
    {
        for (const QString& strRisposta : aRisposte)
            ambiente.ui.addAnswer(strRisposta);
    }
    const QList<platform::ShownDialog>& Mostrati() const { return ambiente.ui.shown(); }

    // The entry names the ZIP layer reads from a file, prefix or not; empty when it cannot.
    static QStringList Voci(const QString& strPercorso)
    {
        QStringList aNomi;
        try {
            zip::Archive archivio;
            archivio.open(strPercorso.toStdString(), zip::OpenMode::readOnly);
            zip::EntryInfo info;
            for (int i = 0; i < archivio.entryCount(); ++i)
                if (archivio.entryInfo(i, info))
                    aNomi << QString::fromStdString(info.name);
            archivio.close();
        } catch (const std::exception&) {
            return {};
        }
        return aNomi;
    }
};
