// Draws the options dialog, the tip of the day, the help pages and the wait dialog offscreen into
// PNG files.

#include "AmbienteProva.h"
#include "CAttendere.h"
#include "COptions.h"
#include "COptionsTreeCtrl.h"
#include "COpzioniDlg.h"
#include "CStartupTip.h"
#include "CTrucchi.h"
#include "CTruccoDialog.h"

#include <QApplication>
#include <QDir>
#include <QTextBrowser>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

bool Salva(QWidget& widget, const QString& strCartella, const QString& strNome)
{
    widget.show();
    QApplication::processEvents();
    const bool bSalvato = widget.grab().save(QDir(strCartella).filePath(strNome));
    std::fprintf(bSalvato ? stdout : stderr, "%s %s\n", bSalvato ? "scritto" : "non scritto", qPrintable(strNome));
    return bSalvato;
}

// The tip whose text wraps into the most lines.
int TruccoPiuLungo()
{
    int nTrucco = 1;
    qsizetype nRighe = 0;
    for (int n = 1; n <= 15; ++n) {
        const qsizetype nQuante = CStartupTip::Avvolgi(CTrucchi::TestoTrucco(n), 50).size();
        if (nQuante > nRighe) {
            nRighe = nQuante;
            nTrucco = n;
        }
    }
    return nTrucco;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: kerbo_screenshots_dialoghi CARTELLA\n");
        return 2;
    }
    const QString strUscita = QString::fromLocal8Bit(argv[1]);
    AmbienteProva ambiente;
    bool bTutto = true;
    {
        COptions opzioni = COptions::Kerbo();
        COpzioniDlg dialogo(opzioni);
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("10-opzioni.png"));
        dialogo.Albero()->ClicImmagine(dialogo.Albero()->Elemento(QStringLiteral("Solo Lista di File")));
        dialogo.Albero()->setCurrentItem(dialogo.Albero()->Elemento(QStringLiteral("Solo Lista di File")));
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("11-opzioni-solo-lista.png"));
    }
    {
        std::int32_t nProssimo = 1;
        std::int32_t nMostra = 1;
        CTruccoDialog dialogo(&nProssimo, 15, &nMostra);
        dialogo.adjustSize();
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("12-trucco.png"));
        nProssimo = TruccoPiuLungo();
        dialogo.ProssimoTrucco();
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("13-trucco-lungo.png"));
    }
    for (const char* pagina : {"index", "opzioni", "filemanager"}) {
        QTextBrowser guida;
        guida.setOpenLinks(false);
        guida.resize(860, 760);
        guida.setSource(QUrl::fromLocalFile(QStringLiteral(KERBO_SOURCE_DIR "/pages/guida/") + QLatin1String(pagina) +
                                            QStringLiteral(".html")));
        bTutto &= Salva(guida, strUscita, QStringLiteral("14-guida-%1.png").arg(QLatin1String(pagina)));
    }
    {
        // The wait dialog a third of the way through a long extraction.
        const std::unique_ptr<CAttendere> pAttesa = CAttendere::Crea();
        pAttesa->Mostra();
        pAttesa->MostraStato({1, 3, QStringLiteral("Documenti/Fotografie/Vacanze al mare 2026/IMG_0421.jpg")});
        bTutto &= Salva(*pAttesa, strUscita, QStringLiteral("15-attendere.png"));
        pAttesa->Nascondi();
    }
    return bTutto ? 0 : 1;
}
