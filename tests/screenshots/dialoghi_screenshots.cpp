// Draws the options dialog, the tip of the day, the first start's association question, the
// extraction dialog, the wait dialog, the delete and cut questions, the self-extractor's dialog
// and the help pages offscreen into PNG files.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CAttendere.h"
#include "CAutoestroDlg.h"
#include "CConfermaAssociazione.h"
#include "CContestoApplicazione.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "COperazioneEliminazione.h"
#include "COptions.h"
#include "COptionsTreeCtrl.h"
#include "COpzioniDlg.h"
#include "CStartupTip.h"
#include "CTrucchi.h"
#include "CTruccoDialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// Shows the widget, lets Qt handle the pending events and writes a picture of it. The outcome goes
// to stdout or stderr and is also returned, so that main can turn it into the exit code.
bool Salva(QWidget& widget, const QString& strCartella, const QString& strNome)
{
    widget.show();
    // Layout and polishing may still be waiting as events; a grab before them could catch an
    // unfinished widget.
    QApplication::processEvents();
    // The image format follows from the .png suffix. save does not create folders, so strCartella
    // has to exist already.
    const bool bSalvato = widget.grab().save(QDir(strCartella).filePath(strNome));
    std::fprintf(bSalvato ? stdout : stderr, "%s %s\n", bSalvato ? "scritto" : "non scritto", qPrintable(strNome));
    return bSalvato;
}

// The tip whose text wraps into the most lines.
int TruccoPiuLungo()
{
    int nTrucco = 1;
    qsizetype nRighe = 0;
    // The same 15 tips that main passes to CTruccoDialog; the two numbers have to agree.
    for (int n = 1; n <= 15; ++n) {
        const qsizetype nQuante = CStartupTip::Avvolgi(CTrucchi::TestoTrucco(n), 50).size();
        // A strict comparison, so among tips with equally many lines the first one wins.
        if (nQuante > nRighe) {
            nRighe = nQuante;
            nTrucco = n;
        }
    }
    return nTrucco;
}

// A question as the person sees it: the box the interactive service shows, with its Italian buttons.
bool SalvaDomanda(const platform::ShownDialog& domanda, const QString& strCartella, const QString& strNome)
{
    QMessageBox riquadro(QMessageBox::Question, domanda.caption, domanda.text);
    // Keeps Qt from guessing the format, so a text that looks like markup is still shown
    // literally.
    riquadro.setTextFormat(Qt::PlainText);
    // The label is set by hand, so it does not depend on the Qt translations installed on the
    // machine.
    riquadro.addButton(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    riquadro.addButton(QMessageBox::No)->setText(QStringLiteral("No"));
    return Salva(riquadro, strCartella, strNome);
}

// The delete and the cut questions over an archive of a folder and two files: for one entry and
// for all of them.
bool SalvaDomandeEliminazione(platform::ScriptedUiService& ui, const QString& strCartella)
{
    // Declared before the document, so it is destroyed after it: the folder is removed only once
    // doc is gone.
    QTemporaryDir cartella;
    const QString strZip = cartella.filePath(QStringLiteral("lavoro.zip"));
    if (!ArchivioProva::Crea(strZip, {{QStringLiteral("relazione.odt"), "r"},
                                      {QStringLiteral("allegati\\"), {}},
                                      {QStringLiteral("allegati\\fattura.pdf"), "f"}}))
        return false;
    CKerboDoc doc;
    if (doc.ApriZip(strZip, zip::OpenMode::readWrite) != CKerboDoc::Aperto)
        return false;
    doc.SegnaAperto(true);
    CContestoApplicazione contesto;
    const COperazioneEliminazione eliminazione(doc, contesto);
    // The service may already hold earlier questions, so the new ones are found relative to this
    // count: nPrima, nPrima + 1 and nPrima + 2.
    const auto nPrima = ui.shown().size();
    eliminazione.ChiediConferma({0});
    // All three entries of the archive, which is what makes this the question about everything.
    eliminazione.ChiediConferma({0, 1, 2});
    eliminazione.ChiediTaglio({0});
    // Each call must have asked exactly one question; otherwise the indexes below would pick the
    // wrong one or run past the end.
    if (ui.shown().size() != nPrima + 3)
        return false;
    bool bTutto = SalvaDomanda(ui.shown().at(nPrima), strCartella, QStringLiteral("18-domanda-elimina-un-file.png"));
    // &= does not short-circuit, so the remaining pictures are still drawn after a failure, and
    // the failure is kept.
    bTutto &= SalvaDomanda(ui.shown().at(nPrima + 1), strCartella, QStringLiteral("18-domanda-elimina-tutto.png"));
    bTutto &= SalvaDomanda(ui.shown().at(nPrima + 2), strCartella, QStringLiteral("18-domanda-taglia.png"));
    return bTutto;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: kerbo_screenshots_dialoghi CARTELLA\n");
        // 2 stands for a wrong call, 1 for a picture that could not be made.
        return 2;
    }
    const QString strUscita = QString::fromLocal8Bit(argv[1]);
    AmbienteProva ambiente;
    bool bTutto = true;
    {
        COptions opzioni = COptions::Kerbo();
        COpzioniDlg dialogo(opzioni);
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("10-opzioni.png"));
        // Clicks the entry's image first and then makes it the current item, so the second picture
        // shows both the changed state and the selection.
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
        // The dialog was given the address of nProssimo, so writing it here makes ProssimoTrucco
        // move to the longest tip, the worst case for the layout.
        nProssimo = TruccoPiuLungo();
        dialogo.ProssimoTrucco();
        bTutto &= Salva(dialogo, strUscita, QStringLiteral("13-trucco-lungo.png"));
    }
    {
        platform::Answer risposta = platform::Answer::No;
        bool bNonMostrare = false;
        // Works on the addresses of the two locals above, which therefore have to outlive the
        // dialog.
        CConfermaAssociazione associazione(&risposta, &bNonMostrare);
        bTutto &= Salva(associazione, strUscita, QStringLiteral("15-associazione.png"));
    }
    {
        // With rows selected in the list the selection is what goes, unless chosen otherwise.
        // Folders as a person's home has them, not the test's own home.
        QString strDestinazione = QStringLiteral("/home/anna/Documenti/estratti");
        CEstrai estrai(&strDestinazione, {QStringLiteral("/home/anna/Scaricati")}, 3);
        bTutto &= Salva(estrai, strUscita, QStringLiteral("16-estrai-selezionati.png"));
        // No selected rows this time: 0 instead of 3, and no earlier folders to offer.
        CEstrai tutto(&strDestinazione, {}, 0);
        bTutto &= Salva(tutto, strUscita, QStringLiteral("16-estrai-tutti.png"));
    }
    {
        const std::unique_ptr<CAttendere> pAttesa = CAttendere::Crea();
        pAttesa->Mostra();
        // A made-up state with a long path, so the picture shows a job under way without any real
        // extraction.
        pAttesa->MostraStato({420, 1000, QStringLiteral("Documenti/Progetti/Cliente Rossi/relazione-finale.odt")});
        bTutto &= Salva(*pAttesa, strUscita, QStringLiteral("17-attesa.png"));
    }
    bTutto &= SalvaDomandeEliminazione(ambiente.ui, strUscita);
    {
        CAutoestroDlg autoestro(QString{});
        // The field is found by its object name. If there is none the picture is still taken, only
        // without the path.
        if (auto* pCampo = autoestro.findChild<QLineEdit*>(QStringLiteral("1000")))
            pCampo->setText(QStringLiteral("/home/anna/Documenti"));
        bTutto &= Salva(autoestro, strUscita, QStringLiteral("19-autoestro.png"));
    }
    for (const char* pagina : {"index", "opzioni", "filemanager"}) {
        QTextBrowser guida;
        guida.setOpenLinks(false);
        guida.resize(860, 760);
        // KERBO_SOURCE_DIR is a string literal joined at compile time, so the pages come from the
        // source tree and it has to be present at run time.
        guida.setSource(QUrl::fromLocalFile(QStringLiteral(KERBO_SOURCE_DIR "/pages/guida/") + QLatin1String(pagina) +
                                            QStringLiteral(".html")));
        bTutto &= Salva(guida, strUscita, QStringLiteral("14-guida-%1.png").arg(QLatin1String(pagina)));
    }
    return bTutto ? 0 : 1;
}
