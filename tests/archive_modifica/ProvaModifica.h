#pragma once

// A document over an archive made for the test, with every message box recorded with its icon
// and the wait dialog and progress bar calls counted.

#include "AmbienteProva.h"
#include "Archive.h"
#include "ArchivioProva.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "OsservaAttese.h"
#include "StringTable.h"
#include "UiService.h"

#include <QTemporaryDir>

#include <memory>

struct MessaggioMostrato {
    platform::MessageIcon icona;
    QString strDidascalia;
    QString strTesto;
};

class UiConIcone : public platform::ScriptedUiService {
public:
    platform::Answer messageBox(platform::MessageIcon icon, const QString& caption, const QString& text,
                                platform::MessageButtons buttons) override
    {
        m_aMessaggi.append({icon, caption, text});
        return ScriptedUiService::messageBox(icon, caption, text, buttons);
    }
    QList<MessaggioMostrato> m_aMessaggi;
};

class ContestoProva : public CContestoApplicazione {
public:
    void AzzeraProgresso() override { ++m_nAzzeramenti; }

    OsservaAttese m_attese;
    int m_nAzzeramenti = 0;
};

inline QString Stringa(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

struct ProvaModifica {
    AmbienteProva ambiente;
    UiConIcone ui;
    ContestoProva contesto;
    QTemporaryDir cartella;
    QString strPercorso = cartella.filePath(QStringLiteral("prova.zip"));
    std::unique_ptr<CKerboDoc> pDoc;

    ProvaModifica() { platform::UiService::setCurrent(&ui); }
    ~ProvaModifica() { pDoc.reset(); }
    ProvaModifica(const ProvaModifica&) = delete;
    ProvaModifica& operator=(const ProvaModifica&) = delete;

    // Makes the archive and opens it as the classic window does.
    bool Crea(const QList<VoceProva>& aVoci, const QString& strCommento = {})
    {
        return ArchivioProva::Crea(strPercorso, aVoci, {}, strCommento) && Apri();
    }

    bool Apri(zip::OpenMode modo = zip::OpenMode::readWrite)
    {
        pDoc = std::make_unique<CKerboDoc>();
        if (pDoc->ApriZip(strPercorso, modo, 0) != CKerboDoc::Aperto)
            return false;
        pDoc->SegnaAperto(true);
        pDoc->ImpostaPercorso(strPercorso);
        pDoc->CalcolaTotali(false);
        return true;
    }

    // Closes the document, writing what is pending, and opens the file again.
    bool Riapri()
    {
        pDoc.reset();
        return Apri();
    }

    CKerboDoc& Doc() { return *pDoc; }

    // The captions of what was shown of one kind ("messaggio", "dialogo", ...).
    QStringList Mostrati(const QString& strTipo) const
    {
        QStringList aDidascalie;
        for (const platform::ShownDialog& mostrato : ui.shown())
            if (mostrato.kind == strTipo)
                aDidascalie << mostrato.caption;
        return aDidascalie;
    }

    // The names in the file as another program reading it now would see them.
    QStringList NomiSulDisco() const
    {
        QStringList aNomi;
        zip::Archive archivio;
        archivio.open(strPercorso.toStdString(), zip::OpenMode::readOnly);
        zip::EntryInfo info;
        for (int i = 0; i < archivio.entryCount(); ++i)
            if (archivio.entryInfo(i, info))
                aNomi << QString::fromStdString(info.name);
        return aNomi;
    }
};
