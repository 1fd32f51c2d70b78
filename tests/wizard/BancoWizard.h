#pragma once

// What the wizard's tests share: a clean world (registry, scripted dialogs, a shell that only
// records), the application as the controllers see it, a program folder of its own with a copy
// of the shipped page folder (the wizard rewrites its pages in place), a window for the balloons
// to centre on, and readers for what the wizard showed and wrote.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CBalloonTip.h"
#include "CContestoApplicazione.h"
#include "OsservaAttese.h"
#include "StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

class ContestoWizard : public CContestoApplicazione {
public:
    void AggiungiFileRecente(const QString& strPercorso) override { m_aRecenti << strPercorso; }

    QStringList m_aEventi;
    OsservaAttese m_attese{&m_aEventi};
    QStringList m_aRecenti;
};

struct BancoWizard {
    AmbienteProva ambiente;
    ContestoWizard contesto;
    QTemporaryDir cartella;
    QWidget finestra;

    BancoWizard()
    {
        contesto.ImpostaCartellaTemporanea(Percorso(QStringLiteral("temporanea")));
        QDir().mkpath(contesto.CartellaTemporanea());
        const QString strOrigine = QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela");
        QDirIterator voci(strOrigine, QDir::Files, QDirIterator::Subdirectories);
        while (voci.hasNext()) {
            const QString strVoce = voci.next();
            const QString strCopia = Programma() + QStringLiteral("Vela/") + QDir(strOrigine).relativeFilePath(strVoce);
            QDir().mkpath(QFileInfo(strCopia).absolutePath());
            QFile::copy(strVoce, strCopia);
            QFile::setPermissions(strCopia, QFile::ReadOwner | QFile::WriteOwner);
        }
        // The centre of this window is (345, 304) on the screen.
        finestra.setGeometry(100, 100, 490, 409);
        ChiudiFumetto();
    }
    ~BancoWizard() { ChiudiFumetto(); }
    BancoWizard(const BancoWizard&) = delete;
    BancoWizard& operator=(const BancoWizard&) = delete;

    QString Percorso(const QString& strNome) const { return cartella.filePath(strNome); }
    QString Programma() const { return cartella.path() + QStringLiteral("/programma/"); }
    QString Pagine() const { return Programma() + QStringLiteral("Vela/wizhtm/"); }

    QString File(const QString& strNome, const QByteArray& contenuto)
    {
        ArchivioProva::Scrivi(Percorso(strNome), contenuto);
        return Percorso(strNome);
    }
    QString Zip(const QString& strNome, const QList<VoceProva>& aVoci)
    {
        QDir().mkpath(QFileInfo(Percorso(strNome)).absolutePath());
        return ArchivioProva::Crea(Percorso(strNome), aVoci) ? Percorso(strNome) : QString();
    }

    // What lies between the markers of NAME in a page of the folder; "(manca)" without them.
    QByteArray Sezione(const QString& strPagina, const char* nome) const
    {
        QFile file(Pagine() + strPagina);
        if (!file.open(QIODevice::ReadOnly))
            return "(manca)";
        const QByteArray pagina = file.readAll();
        const QByteArray apertura = QByteArray("<!--") + nome + "-->";
        const qsizetype nInizio = pagina.indexOf(apertura);
        const qsizetype nFine = pagina.indexOf(QByteArray("<!--/") + nome + "-->", nInizio);
        if (nInizio < 0 || nFine < 0)
            return "(manca)";
        return pagina.mid(nInizio + apertura.size(), nFine - nInizio - apertura.size());
    }

    // Every record of one kind: "fumetto" as "Sezione.Chiave|testo", "pagina" as the title, the
    // others as "caption|text".
    QStringList Mostrati(const QString& strTipo) const
    {
        QStringList aMostrati;
        for (const auto& mostrato : ambiente.ui.shown()) {
            if (mostrato.kind != strTipo)
                continue;
            aMostrati << (strTipo == QLatin1String("pagina") ? mostrato.text
                                                             : mostrato.caption + QLatin1Char('|') + mostrato.text);
        }
        return aMostrati;
    }
    QStringList Fumetti() const { return Mostrati(QStringLiteral("fumetto")); }

    // As a click on the balloon: the next request may show one.
    static void ChiudiFumetto()
    {
        if (CBalloonTip* pFumetto = CBalloonTip::Corrente())
            pFumetto->close();
    }

    static QString Testo(int nNumero) { return StringTable::kerbo().text(nNumero); }
};
