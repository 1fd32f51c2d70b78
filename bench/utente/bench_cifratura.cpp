// Makes a new archive protected by a password the way the classic window does: the archive
// created, the "Password" command answered with the password, then each folder dropped on the
// window added with its files below it. The settings of the run decide the cipher (CifraturaAES
// 1: AES-256). A process of its own, so that it is timed like a command-line tool. Exits 0 when
// every file went in and nothing else was asked or reported.

#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "UiService.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: bench_cifratura ARCHIVIO PASSWORD CARTELLA...\n");
        return 2;
    }
    QApplication applicazione(argc, argv);  // the password dialog is a widget, shown to nobody
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    platform::ScriptedUiService ui({QStringLiteral("testo:") + QString::fromLocal8Bit(argv[2])});
    platform::UiService::setCurrent(&ui);
    int nUscita = 1;
    {
        CContestoApplicazione contesto;
        CKerboDoc doc;
        const QString strArchivio = QString::fromLocal8Bit(argv[1]);
        if (doc.ApriZip(strArchivio, zip::OpenMode::create) == CKerboDoc::Aperto) {
            doc.Attacca(strArchivio);
            // What the window's "Password" command runs: the password dialog for the document.
            bool bRiuscito = doc.ChiediPassword() && !doc.Password().isEmpty();
            for (int i = 3; i < argc && bRiuscito; ++i)
                bRiuscito = doc.AggiungiCartella(QString::fromLocal8Bit(argv[i]), false).Riuscita();
            bRiuscito = bRiuscito && doc.ChiudiZip(false) && ui.answersLeft() == 0 && ui.shown().size() == 1;
            if (!bRiuscito)
                for (const platform::ShownDialog& mostrato : ui.shown())
                    std::fprintf(stderr, "%s: %s\n", qPrintable(mostrato.caption), qPrintable(mostrato.text));
            nUscita = bRiuscito ? 0 : 1;
        }
    }
    platform::UiService::setCurrent(nullptr);
    return nUscita;
}
