#pragma once

// The drive A: of a test, its floppy images, an archive on the hard disk and the person at the
// drive, for the tests of the document's work with floppies.

#include "CInterazioneUi.h"
#include "CKerboDoc.h"
#include "COperazioneApertura.h"
#include "FloppyDrive.h"
#include "FloppyImages.h"
#include "ProvaFileArchivio.h"

#include <functional>

struct Richiesta {
    int nDisco;
    zip::DiskRequest motivo;
};

// The person at the drive: each disk prompt is recorded and answered by putting in the image
// scegli names for it; an empty name cancels.
struct Operatore : CInterazioneUi {
    explicit Operatore(platform::FloppyDrive& unita) : m_unita(unita) {}

    bool CambioDisco(int nDisco, zip::DiskRequest motivo) override
    {
        aRichieste.append({nDisco, motivo});
        const QString strImmagine = scegli ? scegli(nDisco, motivo) : QString();
        return !strImmagine.isEmpty() && m_unita.insertImage(strImmagine);
    }
    QList<zip::DiskRequest> Motivi(int nDisco) const
    {
        QList<zip::DiskRequest> aMotivi;
        for (const Richiesta& r : aRichieste)
            if (r.nDisco == nDisco)
                aMotivi << r.motivo;
        return aMotivi;
    }
    QList<int> Dischi() const
    {
        QList<int> aDischi;
        for (const Richiesta& r : aRichieste)
            aDischi << r.nDisco;
        return aDischi;
    }

    std::function<QString(int, zip::DiskRequest)> scegli;
    QList<Richiesta> aRichieste;

private:
    platform::FloppyDrive& m_unita;
};

// A world with the drive A: of its own, floppy images, an archive on the hard disk and the
// person at the drive.
struct BancoFloppy : ProvaFileArchivio {
    platform::FloppyDrive unita;
    Operatore operatore{unita};
    FloppyImages immagini{cartella.filePath(QStringLiteral("immagini"))};

    BancoFloppy()
    {
        strPercorso = cartella.filePath(QStringLiteral("pacco.zip"));
        platform::FloppyDrive::setCurrent(&unita);
    }
    ~BancoFloppy() { platform::FloppyDrive::setCurrent(nullptr); }

    QStringList Vuoti(int nQuanti)
    {
        QStringList aDischi;
        for (int d = 1; d <= nQuanti; ++d)
            aDischi << immagini.blank(QStringLiteral("disco%1.img").arg(d));
        return aDischi;
    }
    // The document opened on the archive at its place, as a verb opens it.
    bool ApriDocumento(const QString& strZip)
    {
        pDoc = std::make_unique<CKerboDoc>();
        pDoc->ImpostaInterazione(&operatore);
        return COperazioneApertura::ApriDocumento(*pDoc, contesto, strZip);
    }
    // The last message box shown.
    platform::ShownDialog UltimoMessaggio() const
    {
        const QList<platform::ShownDialog> aMessaggi = Mostrati(QStringLiteral("messaggio"));
        return aMessaggi.isEmpty() ? platform::ShownDialog() : aMessaggi.constLast();
    }
    // After a move that failed: the document shows the archive on the hard disk, whose file is
    // what it was.
    void VerificaIntatto(const QByteArray& prima)
    {
        QCOMPARE(ArchivioProva::Leggi(strPercorso), prima);
        QVERIFY(pDoc->ZipAperto());
        QCOMPARE(pDoc->Percorso(), strPercorso);
        QCOMPARE(pDoc->PercorsoZip(), strPercorso);
        QCOMPARE(NomiNelDocumento(), NomiNelFile(strPercorso));
        QCOMPARE(contesto.m_attese.m_nVisibili, 0);
    }
};
