#pragma once

// What the adding tests share: a clean world with its own application context, disk files made
// on the spot, documents over fresh archives, and readers that look at the archive on disk
// through a second archive object (so an operation that forgot to write its changes shows).

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "COperazioneAggiunta.h"
#include "OsservaAttese.h"
#include "StringTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The application as the operations see it, with a record of the window services they used.
class ContestoProva : public CContestoApplicazione {
public:
    void AzzeraProgresso() override { m_aEventi << QStringLiteral("azzera"); }
    bool Classico() const override { return m_bClassico; }

    QStringList m_aEventi;
    OsservaAttese m_attese{&m_aEventi};
    bool m_bClassico = true;
};

// One entry of an archive as it lies on disk.
struct VoceSuDisco {
    QString strNome;
    int nMetodo = 0;
    bool bCifrata = false;
    int nForzaAes = 0;  // 1 to 3 for an AES entry
};

struct MondoAggiunta {
    AmbienteProva ambiente;
    ContestoProva contesto;
    QTemporaryDir cartella;
    int nArchivi = 0;

    MondoAggiunta()
    {
        contesto.ImpostaCartellaTemporanea(cartella.filePath(QStringLiteral("temporanea")));
        QDir().mkpath(contesto.CartellaTemporanea());
    }

    static QString Testo(int nNumero) { return StringTable::kerbo().text(nNumero); }

    // A disk file below the test's folder; returns its full path.
    QString File(const QString& strRelativo, const QByteArray& contenuto)
    {
        const QString strPercorso = cartella.filePath(strRelativo);
        ArchivioProva::Scrivi(strPercorso, contenuto);
        return strPercorso;
    }
    QString Percorso(const QString& strRelativo) const { return cartella.filePath(strRelativo); }

    // A document over a fresh archive with these entries, opened as the classic window opens it.
    std::unique_ptr<CKerboDoc> Documento(const QList<VoceProva>& aVoci = {})
    {
        const QString strPercorso = cartella.filePath(QStringLiteral("archivio%1.zip").arg(++nArchivi));
        if (!ArchivioProva::Crea(strPercorso, aVoci))
            return nullptr;
        auto pDoc = std::make_unique<CKerboDoc>();
        if (pDoc->ApriZip(strPercorso, zip::OpenMode::readWrite) != CKerboDoc::Aperto)
            return nullptr;
        pDoc->SegnaAperto(true);
        pDoc->ImpostaPercorso(strPercorso);
        return pDoc;
    }

    // Adding as the window's command runs it, with its report; without bMessaggi, the document's
    // own add, which says nothing.
    CEsitoOperazione Aggiungi(CKerboDoc& doc, const QStringList& aFile, bool bMantieni, const QString& strBase,
                              bool bMessaggi)
    {
        if (!bMessaggi)
            return doc.AggiungiFile(aFile, bMantieni, strBase, contesto.Compressione());
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.aFile = aFile;
        richiesta.bMantieniPercorso = bMantieni;
        richiesta.strBase = strBase;
        richiesta.rapporto = COperazioneAggiunta::Rapporto::Completo;
        return COperazioneAggiunta(doc, contesto).Esegui(richiesta);
    }
    // The merge of another archive as the front ends run it, without a report.
    CEsitoOperazione Unisci(CKerboDoc& doc, const QString& strAltro)
    {
        COperazioneAggiunta::Richiesta richiesta;
        richiesta.strAltroZip = strAltro;
        return COperazioneAggiunta(doc, contesto).Esegui(richiesta);
    }

    // The entries of the archive file as another reader sees them now.
    static QList<VoceSuDisco> Voci(const QString& strArchivio)
    {
        QList<VoceSuDisco> aVoci;
        zip::Archive lettore;
        lettore.open(strArchivio.toStdString(), zip::OpenMode::readOnly);
        zip::EntryInfo info;
        for (int i = 0; i < lettore.entryCount(); ++i)
            if (lettore.entryInfo(i, info))
                aVoci.append({QString::fromStdString(info.name), info.method, info.isEncrypted(), info.aesStrength});
        return aVoci;
    }
    static QStringList Nomi(const QString& strArchivio)
    {
        QStringList aNomi;
        for (const VoceSuDisco& voce : Voci(strArchivio))
            aNomi << voce.strNome;
        return aNomi;
    }
    // The data of the entry with this name, read by another reader (with the password given).
    static QByteArray Contenuto(const QString& strArchivio, const QString& strNome, const QString& strPassword = {})
    {
        zip::Archive lettore;
        lettore.open(strArchivio.toStdString(), zip::OpenMode::readOnly);
        lettore.setPassword(strPassword.toStdString());
        zip::EntryInfo info;
        for (int i = 0; i < lettore.entryCount(); ++i) {
            if (!lettore.entryInfo(i, info) || QString::fromStdString(info.name) != strNome)
                continue;
            QByteArray dati;
            lettore.extractToSink(i, [&dati](const uint8_t* p, size_t n) {
                dati.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
            });
            return dati;
        }
        return {};
    }

    // The peer tool's test of the whole archive; true when it is not installed.
    static bool PassaUnzip(const QString& strArchivio, const QString& strPassword = {})
    {
        QStringList aArgomenti{QStringLiteral("-t")};
        if (!strPassword.isEmpty())
            aArgomenti << QStringLiteral("-P") << strPassword;
        aArgomenti << strArchivio;
        QByteArray uscita;
        const int nCodice = ArchivioProva::Esegui(QStringLiteral("unzip"), aArgomenti, &uscita);
        if (nCodice != 0)
            qWarning("%s", uscita.constData());
        return nCodice == 0 || nCodice == -1;
    }
    // 7zz's test, which also reads AES entries; true when 7zz is not installed.
    static bool Passa7zz(const QString& strArchivio, const QString& strPassword)
    {
        QByteArray uscita;
        const int nCodice = ArchivioProva::Esegui(
            QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-p") + strPassword, strArchivio}, &uscita);
        if (nCodice != 0)
            qWarning("%s", uscita.constData());
        return nCodice == 0 || nCodice == -1;
    }

    // The message boxes shown, as "caption|text".
    QStringList Messaggi() const
    {
        QStringList aMessaggi;
        for (const auto& mostrato : ambiente.ui.shown())
            if (mostrato.kind == QStringLiteral("messaggio"))
                aMessaggi << mostrato.caption + QLatin1Char('|') + mostrato.text;
        return aMessaggi;
    }
    static QString Messaggio(int nDidascalia, int nTesto)
    {
        return Testo(nDidascalia) + QLatin1Char('|') + Testo(nTesto);
    }
};

// A disk path as the full-path rule stores it: without the leading "/", "\" between folders.
inline QString NomeCompleto(const QString& strPercorso)
{
    QString strNome = QDir::cleanPath(strPercorso).mid(1);
    return strNome.replace(QLatin1Char('/'), QLatin1Char('\\'));
}
