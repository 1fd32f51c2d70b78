// Deletes one entry of an archive the way the classic window's "Elimina" command does, with the
// confirmation answered "si" and the closing message "ok", in a process of its own so that it is
// timed like a command-line tool. Exits 0 when the entry went and nothing went wrong.

#include "CComandiArchivio.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "UiService.h"
#include "VistaEliminazione.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: bench_elimina ARCHIVIO INDICE\n");
        return 2;
    }
    QApplication applicazione(argc, argv);  // the command makes widgets, shown to nobody
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    platform::ScriptedUiService ui({QStringLiteral("si"), QStringLiteral("ok")});
    platform::UiService::setCurrent(&ui);
    int nUscita = 1;
    {
        CContestoApplicazione contesto;
        CKerboDoc doc;
        const QString strArchivio = QString::fromLocal8Bit(argv[1]);
        if (doc.ApriZip(strArchivio, zip::OpenMode::readWrite) == CKerboDoc::Aperto) {
            doc.Attacca(strArchivio);
            VistaEliminazione vista(std::atoi(argv[2]), doc.NumeroFile());
            CComandiArchivio(doc, vista).Elimina();
            bool bErrore = vista.Chiusa() || ui.answersLeft() != 0;
            for (const platform::ShownDialog& mostrato : ui.shown())
                bErrore = bErrore || mostrato.icon == platform::MessageIcon::Error ||
                          mostrato.icon == platform::MessageIcon::Warning;
            if (bErrore)
                for (const platform::ShownDialog& mostrato : ui.shown())
                    std::fprintf(stderr, "%s: %s\n", qPrintable(mostrato.caption), qPrintable(mostrato.text));
            nUscita = bErrore ? 1 : 0;
        }
    }
    platform::UiService::setCurrent(nullptr);
    return nUscita;
}
