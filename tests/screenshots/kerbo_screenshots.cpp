// Draws the classic window offscreen: the empty frame, the start page, an archive in the tree
// layout in the details and large-icon views, the "Zip" context menu and the flat layout with
// the side pane showing an entry, and the "Zip" menu with the floppy command before and after a
// move onto a floppy image.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CChildFrame.h"
#include "CClassicLeftView.h"
#include "CCodificaNomi.h"
#include "CCodificaNomiDlg.h"
#include "CContestoApplicazione.h"
#include "CKerboDoc.h"
#include "CKerboView.h"
#include "CLeftView.h"
#include "CListaFileAperti.h"
#include "CMainFrame.h"
#include "CTabellaComandi.h"
#include "FloppyDrive.h"
#include "IdComandi.h"
#include "ProfileStore.h"
#include "RawZipBuilder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <iconv.h>
#include <memory>

namespace {

// A context that keeps track of which window shows which archive. The three overrides pass the
// path on to one CListaFileAperti, so a window added under a path is found under it until it is
// removed.
class Contesto : public CContestoApplicazione {
public:
    IFinestraArchivio* FinestraAperta(const QString& strPercorso) const override { return m_lista.Trova(strPercorso); }
    void AggiungiFileAperto(const QString& strPercorso, IFinestraArchivio* pFinestra) override
    {
        m_lista.Aggiungi(strPercorso, pFinestra);
    }
    void RimuoviFileAperto(const QString& strPercorso) override { m_lista.Rimuovi(strPercorso); }
    CListaFileAperti m_lista;
};

// The entries of the sample archive. The folders exist only through the backslashes in the names,
// and the sizes differ so that sorting by size has something to show.
QList<VoceProva> Voci()
{
    // The line is 26 bytes long, so testo has 5200 bytes and main.cpp, with three copies, 15600.
    const QByteArray testo = QByteArray("Kerbo: archivio di prova.\n").repeated(200);
    return {
        VoceProva(QStringLiteral("documenti\\leggimi.txt"), testo, QStringLiteral("da leggere prima")),
        VoceProva(QStringLiteral("documenti\\immagini\\logo.gif"), QByteArray(3000, '\x07'), {}, 0),
        VoceProva(QStringLiteral("documenti\\immagini\\sfondo.jpg"), QByteArray(12000, 'j'), {}, 0),
        VoceProva(QStringLiteral("sorgenti\\main.cpp"), testo.repeated(3)),
        VoceProva(QStringLiteral("sorgenti\\util.h"), testo),
        VoceProva(QStringLiteral("sorgenti\\Makefile"), testo.left(900)),
        // The same name in another folder: the flat layout tells them apart by their path.
        VoceProva(QStringLiteral("sorgenti\\leggimi.txt"), testo.left(1200)),
        VoceProva(QStringLiteral("note.txt"), testo, QStringLiteral("appunti")),
        VoceProva(QStringLiteral("dati.csv"), QByteArray("a;b;c\n1;2;3\n").repeated(500)),
        VoceProva(QStringLiteral("pagina.html"), QByteArray("<p>ciao</p>\n").repeated(80)),
        VoceProva(QStringLiteral("copia.zip"), QByteArray(4000, 'z'), {}, 0, 0x21),
    };
}

// A program folder of its own with a copy of the shipped page folder.
QString CopiaCartellaProgramma(const QString& strCartella)
{
    const QString strOrigine = QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela");
    // Only files are listed, at whatever depth, so an empty folder in the source is not copied.
    QDirIterator voci(strOrigine, QDir::Files, QDirIterator::Subdirectories);
    while (voci.hasNext()) {
        const QString strVoce = voci.next();
        const QString strCopia = strCartella + QStringLiteral("/Vela/") + QDir(strOrigine).relativeFilePath(strVoce);
        // QFile::copy does not create missing folders, so the target folder has to be made first.
        QDir().mkpath(QFileInfo(strCopia).absolutePath());
        QFile::copy(strVoce, strCopia);
    }
    // The result ends with a slash, and in this form it goes to every ImpostaCartellaProgramma
    // call below.
    return strCartella + QLatin1Char('/');
}

// The common last step for plain grabs and for the composed picture of SalvaConMenuZip, so both
// report success in the same way.
bool SalvaImmagine(const QPixmap& immagine, const QString& strCartella, const QString& strNome)
{
    const bool bSalvato = immagine.save(QDir(strCartella).filePath(strNome));
    std::fprintf(bSalvato ? stdout : stderr, "%s %s\n", bSalvato ? "scritto" : "non scritto", qPrintable(strNome));
    return bSalvato;
}

// Does not show the widget itself: the frames are shown by the caller, and a menu can be grabbed
// without being opened.
bool Salva(QWidget& widget, const QString& strCartella, const QString& strNome)
{
    QApplication::processEvents();
    return SalvaImmagine(widget.grab(), strCartella, strNome);
}

// The window with the menu bar's "Zip" menu dropped down under its title, as a click opens it.
bool SalvaConMenuZip(CMainFrame& frame, const QString& strCartella, const QString& strNome)
{
    // The menu is not really opened here, so the command table is refreshed by hand before the
    // picture is taken.
    frame.Tabella()->Aggiorna();
    QApplication::processEvents();
    for (QAction* pTitolo : frame.menuBar()->actions()) {
        QMenu* pMenu = pTitolo->menu();
        // title() keeps the ampersand of the keyboard shortcut, so the comparison needs it too.
        if (!pMenu || pMenu->title() != QLatin1String("&Zip"))
            continue;
        // A menu that was never shown has not been given its proper size yet.
        pMenu->adjustSize();
        QPixmap immagine = frame.grab();
        QPainter pittore(&immagine);
        const QRect rcTitolo = frame.menuBar()->actionGeometry(pTitolo);
        // actionGeometry counts from the menu bar's corner, while the picture counts from the
        // frame's. If the bar sat 5 pixels down, a title ending at (40, 21) would put the menu at
        // (40, 26).
        pittore.drawPixmap(frame.menuBar()->mapTo(&frame, rcTitolo.bottomLeft()), pMenu->grab());
        // The painter has to be finished before the pixmap is saved.
        pittore.end();
        return SalvaImmagine(immagine, strCartella, strNome);
    }
    return false;
}

// Russian names as a DOS tool stores them: CP866, without the UTF-8 flag.
bool ArchivioRusso(const QString& strPercorso)
{
    RawZipBuilder builder;
    for (const char* nome : {"Документы/Отчёт за 2020 год.doc", "Документы/Договор аренды.pdf", "Привет мир.txt",
                             "Фотографии/лето на даче.jpg", "Фотографии/Новый год.jpg", "Список покупок.txt"}) {
        QByteArray utf8(nome);
        // Large enough in every case: CP866 takes one byte per character and UTF-8 at least one.
        QByteArray cp866(utf8.size(), '\0');
        iconv_t cd = iconv_open("CP866", "UTF-8");
        // iconv moves these pointers forward and counts nIn and nOut down, so they are separate
        // variables beside the two arrays.
        char* pIn = utf8.data();
        char* pOut = cp866.data();
        size_t nIn = static_cast<size_t>(utf8.size());
        size_t nOut = static_cast<size_t>(cp866.size());
        iconv(cd, &pIn, &nIn, &pOut, &nOut);
        iconv_close(cd);
        RawZipBuilder::Entry voce;
        // nOut now holds the unused space. "Привет мир.txt" takes 23 bytes in UTF-8 and 14 in
        // CP866, so nOut ends at 9 and 23 - 9 = 14 bytes are kept; without the cut the name would
        // end in zero bytes.
        voce.name = cp866.left(cp866.size() - static_cast<qsizetype>(nOut));
        voce.content = utf8.repeated(40);
        builder.add(voce);
    }
    QFile file(strPercorso);
    return file.open(QIODevice::WriteOnly) && file.write(builder.build()) > 0;
}

// A CP866 archive read as CP437 (as Kerbo read every such archive before), then through the
// command "Codifica dei nomi…" as CP866.
bool CodificaNomi(AmbienteProva& ambiente, const QString& strCartella, const QString& strProgramma,
                  const QString& strUscita)
{
    const QString strArchivio = QDir(strCartella).filePath(QStringLiteral("russo.zip"));
    if (!ArchivioRusso(strArchivio))
        return false;
    // Has to come before ApriArchivio, so that the archive opens with CP437 and the first picture
    // shows the unreadable names.
    CCodificaNomi::Ricorda(strArchivio, zip::NameEncoding::cp437);
    CMainFrame frame;
    frame.ImpostaCartellaProgramma(strProgramma);
    frame.Crea();
    frame.resize(1000, 560);
    frame.show();
    frame.ApriArchivio(strArchivio);
    CChildFrame* pFinestra = frame.FinestraAttiva();
    // Without an active window the archive was not opened, and there is nothing to draw.
    if (!pFinestra)
        return false;
    pFinestra->showMaximized();
    pFinestra->Albero()->expandAll();
    bool bTutto = Salva(frame, strUscita, QStringLiteral("20-codifica-cp437.png"));
    // A dialog made only for its picture; the command further down gets its answer from the
    // scripted service instead.
    CCodificaNomiDlg dialogo(zip::NameEncoding::cp437, zip::NameEncoding::automatic);
    dialogo.resize(420, 380);
    bTutto &= Salva(dialogo, strUscita, QStringLiteral("21-dialogo-codifica.png"));
    // The answer has to be waiting before the command runs, because Esegui asks its question
    // during the call.
    ambiente.ui.addAnswer(QStringLiteral("testo:CP866"));
    frame.Tabella()->Esegui(IdComandi::CodificaNomi);
    // With the new encoding the folders have other names, so the earlier expansion cannot be
    // relied on.
    pFinestra->Albero()->expandAll();
    bTutto &= Salva(frame, strUscita, QStringLiteral("22-codifica-cp866.png"));
    return bTutto;
}

// The project's archive cut where its central directory began, as a download cut short leaves
// it: the window's line about the damage, and the "Zip" menu with "Ripara".
bool ZipDanneggiato(const QString& strArchivio, const QString& strCartella, const QString& strProgramma,
                    const QString& strUscita)
{
    const QByteArray intero = ArchivioProva::Leggi(strArchivio);
    const QString strTagliato = QDir(strCartella).filePath(QStringLiteral("scaricato-a-meta.zip"));
    // These four bytes start a central directory record of a ZIP, and the length is given
    // explicitly for the byte array. If they first occur at offset 5000, bytes 0 to 4999 are kept:
    // the entries' data without the directory.
    ArchivioProva::Scrivi(strTagliato, intero.left(intero.indexOf(QByteArray("PK\x01\x02", 4))));
    CMainFrame frame;
    frame.ImpostaCartellaProgramma(strProgramma);
    frame.Crea();
    frame.resize(1000, 560);
    frame.show();
    frame.ApriArchivio(strTagliato);
    CChildFrame* pFinestra = frame.FinestraAttiva();
    if (!pFinestra)
        return false;
    pFinestra->showMaximized();
    bool bTutto = Salva(frame, strUscita, QStringLiteral("23-zip-danneggiato.png"));
    // The same window again, now with the menu drawn over it.
    bTutto &= SalvaConMenuZip(frame, strUscita, QStringLiteral("24-zip-danneggiato-menu-zip.png"));
    return bTutto;
}

// A blank 1.44 MB floppy image in the drive A:.
bool DischettoVuoto(platform::FloppyDrive& unita, const QString& strImmagine)
{
    QProcess mformat;
    // mformat belongs to mtools and has to be installed: -C creates the image file, -f 1440 sets
    // its size in kilobytes, -i names it, and :: stands for that image as the drive.
    mformat.start(QStringLiteral("mformat"), {QStringLiteral("-C"), QStringLiteral("-f"), QStringLiteral("1440"),
                                              QStringLiteral("-i"), strImmagine, QStringLiteral("::")});
    // The order matters: the exit code means something only after the process has finished, and
    // the image is inserted only if it was made. A program that cannot be started also ends in
    // false.
    return mformat.waitForFinished() && mformat.exitCode() == 0 && unita.insertImage(strImmagine);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    // As the program itself: Italian type names whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (argc < 2) {
        std::fprintf(stderr, "uso: kerbo_screenshots CARTELLA\n");
        return 2;
    }
    const QString strUscita = QString::fromLocal8Bit(argv[1]);
    AmbienteProva ambiente;
    Contesto contesto;
    // Holds the sample archives, the copied program folder and the floppy image. It is declared
    // outside the blocks with the windows, so it outlives them and is removed at the end.
    QTemporaryDir cartella;
    contesto.ImpostaCartellaTemporanea(cartella.filePath(QStringLiteral("temp")));
    const QString strArchivio = cartella.filePath(QStringLiteral("progetto.zip"));
    if (!ArchivioProva::Crea(strArchivio, Voci()))
        return 1;
    const QString strProgramma = CopiaCartellaProgramma(cartella.filePath(QStringLiteral("programma")));
    // The second path is only a name for the recent list; no such file is created here.
    const QStringList aRecenti = {strArchivio, QStringLiteral("/home/utente/documenti/foto-estate.zip")};
    // value() gives an empty string for an index outside the list, so the frame may ask for more
    // entries than there are. The list is captured by reference and has to outlive the frames that
    // use this function.
    const auto fileRecente = [&aRecenti](int nIndice) { return aRecenti.value(nIndice); };
    bool bTutto = true;

    // Written before the first frame is built, so that all of them are created with this setting.
    platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Stile"), 1);
    {
        // Each scene has its own frame in its own block, so one window is gone before the next is
        // created.
        CMainFrame frame;
        frame.ImpostaCartellaProgramma(strProgramma);
        frame.ImpostaFileRecenti(fileRecente);
        frame.Crea();
        frame.resize(1000, 660);
        frame.show();
        bTutto &= Salva(frame, strUscita, QStringLiteral("01-finestra-vuota.png"));
    }
    {
        CMainFrame frame;
        frame.ImpostaCartellaProgramma(strProgramma);
        frame.ImpostaFileRecenti(fileRecente);
        frame.Crea();
        frame.resize(1000, 660);
        frame.show();
        frame.ApriStartPage();
        bTutto &= Salva(frame, strUscita, QStringLiteral("01-start-page.png"));
    }
    {
        CMainFrame frame;
        frame.ImpostaCartellaProgramma(strProgramma);
        frame.Crea();
        frame.resize(1000, 660);
        frame.show();

        frame.ApriArchivio(strArchivio);
        CChildFrame* pFinestra = frame.FinestraAttiva();
        if (!pFinestra)
            return 1;
        pFinestra->showMaximized();
        CLeftView* pAlbero = pFinestra->Albero();
        pAlbero->expandAll();
        bTutto &= Salva(frame, strUscita, QStringLiteral("02-albero-dettagli-radice.png"));
        // A folder node is addressed by its full path, with a backslash at both ends.
        pAlbero->setCurrentItem(pAlbero->Nodo(QStringLiteral("\\documenti\\")));
        pFinestra->Lista()->SelezionaRighe({1});
        frame.Tabella()->Esegui(IdComandi::OrdinaDimensione);
        bTutto &= Salva(frame, strUscita, QStringLiteral("03-albero-dettagli-cartella.png"));

        // Back to the root, so that the next two pictures show the top level and not the folder
        // chosen above.
        pAlbero->setCurrentItem(pAlbero->Radice());
        frame.Tabella()->Esegui(IdComandi::IconeGrandi);
        bTutto &= Salva(frame, strUscita, QStringLiteral("04-albero-icone-grandi.png"));
        frame.Tabella()->Esegui(IdComandi::Elenco);
        bTutto &= Salva(frame, strUscita, QStringLiteral("05-albero-lista.png"));

        CKerboView* pLista = pFinestra->Lista();
        pLista->SelezionaRighe({3});
        // The frame is the menu's parent, but the unique_ptr is declared later and so deletes the
        // menu first; the frame then no longer has it as a child to delete.
        std::unique_ptr<QMenu> pMenu(pLista->CreaMenuZip(CKerboView::MenuLista, 3, &frame));
        pMenu->adjustSize();
        bTutto &= Salva(*pMenu, strUscita, QStringLiteral("06-menu-contestuale.png"));
        frame.Tabella()->Aggiorna();
        QMenu* pVisualizza = frame.MenuVisualizza();
        pVisualizza->adjustSize();
        bTutto &= Salva(*pVisualizza, strUscita, QStringLiteral("07-menu-visualizza.png"));
        // Leaves the details view set after the large icons and the list, as the later pictures
        // are meant to show details.
        frame.Tabella()->Esegui(IdComandi::Dettagli);
    }
    bTutto &= CodificaNomi(ambiente, cartella.path(), strProgramma, strUscita);
    bTutto &= ZipDanneggiato(strArchivio, cartella.path(), strProgramma, strUscita);
    // Switches to the flat layout for frames created from here on. The two helper scenes above had
    // to run first, since CodificaNomi works on the folder tree.
    platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 1);
    {
        CMainFrame frame;
        frame.ImpostaCartellaProgramma(strProgramma);
        frame.Crea();
        frame.resize(1000, 660);
        frame.show();
        frame.ApriArchivio(strArchivio);
        CChildFrame* pFinestra = frame.FinestraAttiva();
        if (!pFinestra)
            return 1;
        pFinestra->showMaximized();
        bTutto &= Salva(frame, strUscita, QStringLiteral("08-piatta-dettagli.png"));
        // The entry the user clicked, shown in the side pane.
        CKerboView* pLista = pFinestra->Lista();
        // There is no break: leggimi.txt exists in documenti and in sorgenti, so both rows are
        // visited and the later one is left in the pane.
        for (int i = 0; i < pLista->Righe().size(); ++i) {
            if (pLista->Righe().at(i).m_strNome == QStringLiteral("leggimi.txt")) {
                pLista->SelezionaRighe({i});
                // MostraVoce gets the entry's own index, not the row number i, because the order
                // of the rows need not be that of the archive.
                pFinestra->Pannello()->MostraVoce(pFinestra->Documento(), pLista->Righe().at(i).m_nIndice);
            }
        }
        bTutto &= Salva(frame, strUscita, QStringLiteral("09-piatta-voce.png"));
    }
    // Back to the value for the tree layout before the last frame is created.
    platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"), 0);
    {
        // The floppy command for an archive on the hard disk, and after the move for the same
        // archive on the floppy.
        platform::FloppyDrive unita;
        // Ends the run if mformat is missing or fails, since neither menu picture makes sense
        // without a floppy.
        if (!DischettoVuoto(unita, cartella.filePath(QStringLiteral("dischetto.img"))))
            return 1;
        // Set before the frame is created, so that its commands find the drive. unita is declared
        // before the frame and so outlives it.
        platform::FloppyDrive::setCurrent(&unita);
        CMainFrame frame;
        frame.ImpostaCartellaProgramma(strProgramma);
        frame.Crea();
        frame.resize(1000, 660);
        frame.show();
        frame.ApriArchivio(strArchivio);
        CChildFrame* pFinestra = frame.FinestraAttiva();
        if (!pFinestra)
            return 1;
        pFinestra->showMaximized();
        bTutto &= SalvaConMenuZip(frame, strUscita, QStringLiteral("10-menu-zip-sposta-su-floppy.png"));
        // Moves the archive itself off the hard disk, so this scene has to come after every other
        // one that opens strArchivio.
        frame.Tabella()->Esegui(IdComandi::SpostaFloppy);
        bTutto &= SalvaConMenuZip(frame, strUscita, QStringLiteral("11-menu-zip-sposta-su-disco.png"));
        // The current drive is a plain pointer to a local variable; it is cleared here because
        // unita ends with this block.
        platform::FloppyDrive::setCurrent(nullptr);
    }
    // One failed picture is enough for exit code 1, though the others have still been written.
    return bTutto ? 0 : 1;
}
