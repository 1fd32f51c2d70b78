// The extract task: choosing the archive and the destination, extracting, the checks of its
// pages with their balloons, and what its fills write into the pages.

#include "MondoWizard.h"

#include "CKerboDoc.h"
#include "CWizardEstrai.h"
#include "FloppyDrive.h"

#include <QtTest>

namespace {

// The object under test with its surroundings: a fresh MondoWizard, a floppy drive for the cases
// on A:, and the controller with its task already begun. The controller is declared last, so it is
// destroyed first, while the window and the drive it may still refer to exist. Keep that order
// when adding members.
struct Estrai {
    MondoWizard mondo;
    platform::FloppyDrive unita;
    CWizardEstrai controller;

    Estrai()
    {
        // The folder given here is the one Prepara puts before the page names, so pages are asked
        // for by the full path the controller works with.
        controller.SetFolder(mondo.Pagine());
        controller.ImpostaFinestra(&mondo.finestra);
        controller.IniziaTask();
    }
    bool Prepara(const QString& strPagina) { return controller.PreparePage(mondo.Pagine() + strPagina); }
    // The answers are queued before OpenArchive because the dialogs take them during the call. An
    // empty path makes the controller ask for the file itself, as dialogoAnnullatoDopoUnaScelta
    // shows.
    void Apri(const QString& strPercorso, const QStringList& aRisposte = {})
    {
        for (const QString& strRisposta : aRisposte)
            mondo.ambiente.ui.addAnswer(strRisposta);
        controller.OpenArchive(strPercorso);
    }
    // An archive on the drive A: (a floppy image), for which no folder is proposed; false when
    // the image cannot be made here.
    bool ApriDalFloppy()
    {
        const QString strImmagine = mondo.Percorso(QStringLiteral("disco.img"));
        const QString strZip = mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}});
        // mformat makes an empty 1440 KB image and mcopy puts the archive in its root. The tests
        // run from left to right, so the first failure returns false before the drive is made
        // current, and the caller can skip its row.
        if (ArchivioProva::Esegui(QStringLiteral("mformat"), {"-C", "-f", "1440", "-i", strImmagine, "::"}) != 0 ||
            ArchivioProva::Esegui(QStringLiteral("mcopy"), {"-i", strImmagine, strZip, "::a.zip"}) != 0 ||
            !unita.insertImage(strImmagine))
            return false;
        // The drive must be current before the archive is opened, or the A: path below would not
        // lead to the image.
        platform::FloppyDrive::setCurrent(&unita);
        controller.OpenArchive(QStringLiteral("A:\\a.zip"));
        // Both halves matter: the archive was accepted and no folder was proposed. That is the
        // state from which the MancaDir and MancaDir2 rows start.
        return !controller.Archivio().isEmpty() && controller.Destinazione().isEmpty();
    }
    // The current drive is kept outside this object while the drive itself is a member. Clearing
    // it here, before the members go, leaves no pointer to a destroyed drive for the next test.
    ~Estrai() { platform::FloppyDrive::setCurrent(nullptr); }
    void Destinazione(const QString& strCartella)
    {
        // The prefix "percorso:" marks an answer that gives a path, where "annulla" cancels. It
        // has to be waiting before ChooseDestination opens the chooser.
        mondo.ambiente.ui.addAnswer(QStringLiteral("percorso:") + strCartella);
        controller.ChooseDestination();
    }
    // The balloon shown now, as the tests name it, with its height and where it points.
    QString Fumetto() const
    {
        const CBalloonTip* pFumetto = CBalloonTip::Corrente();
        if (!pFumetto)
            return {};
        // A logged balloon looks like "Estrai.MancaFile|text". The part before the bar is cut out
        // first, then the part after its dot, which leaves "MancaFile", the key GetBalloonOffset
        // is asked for.
        const QString strChiave = mondo.Fumetti().constLast().section(QLatin1Char('|'), 0, 0).section('.', 1);
        const QPoint ptAtteso = QPoint(345, 304) + controller.GetBalloonOffset(QStringLiteral("Estrai"), strChiave);
        // pos() is the corner of the balloon and Punta() its tip measured from there, so their sum
        // is the point it shows. A wrong place gives a text that no Atteso string can equal, and
        // the comparison fails with the reason in its message.
        if (pFumetto->pos() + pFumetto->Punta() != ptAtteso)
            return QStringLiteral("fuori posto");
        return mondo.Fumetti().constLast() + QStringLiteral(" %1").arg(pFumetto->AltezzaRichiesta());
    }
    static QString Atteso(const char* chiave, const QString& strTesto, int nAltezza)
    {
        // The same form that Fumetto() returns, so one comparison covers key, text and height:
        // Atteso("MancaFile", "x", 130) gives "Estrai.MancaFile|x 130".
        return QStringLiteral("Estrai.%1|%2 %3").arg(QLatin1String(chiave), strTesto).arg(nAltezza);
    }
};

}  // namespace

class TestWizardEstrai : public QObject {
    Q_OBJECT

private slots:
    void controlliDellePagine_data()
    {
        // 0 nothing, 1 an archive (a folder proposed beside it), 2 and a destination, 3 and
        // extracted; -1 an archive on the drive A:, for which no folder is proposed.
        QTest::addColumn<int>("passi");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<bool>("accettata");
        QTest::addColumn<QString>("fumetto");

        const QString mancaFile = Estrai::Atteso("MancaFile", MondoWizard::Testo(61287), 130);
        QTest::newRow("estraiapri") << 0 << "estraiapri.htm" << true << "";
        QTest::newRow("estraidove senza archivio") << 0 << "estraidove.htm" << false << mancaFile;
        // The page name is matched without regard to case: this spelling must be refused with the
        // same balloon as the row above.
        QTest::newRow("in maiuscolo") << 0 << "EstraiDove.HTM" << false << mancaFile;
        QTest::newRow("estraidove") << 1 << "estraidove.htm" << true << "";
        // One step is enough to reach this page, because opening an archive from the hard disk
        // already proposes a folder.
        QTest::newRow("estraiestrai con la cartella proposta") << 1 << "estraiestrai.htm" << true << "";
        QTest::newRow("estraiestrai senza cartella")
            << -1 << "estraiestrai.htm" << false << Estrai::Atteso("MancaDir", MondoWizard::Testo(61289), 130);
        QTest::newRow("estraiestrai") << 2 << "estraiestrai.htm" << true << "";
        // Archive and folder are both chosen here, but the last page also asks for an extraction
        // that succeeded.
        QTest::newRow("estraifine senza estrarre")
            << 2 << "estraifine.htm" << false << Estrai::Atteso("NonEstratto", MondoWizard::Testo(61291), 100);
        QTest::newRow("estraifine") << 3 << "estraifine.htm" << true << "";
        // A page without a check of its own is accepted even when nothing has been chosen.
        QTest::newRow("altra pagina") << 0 << "estraiindex.htm" << true << "";
    }
    void controlliDellePagine()
    {
        QFETCH(int, passi);
        QFETCH(QString, pagina);
        QFETCH(bool, accettata);
        QFETCH(QString, fumetto);
        Estrai estrai;
        if (passi < 0 && !estrai.ApriDalFloppy())
            QSKIP("no floppy image can be made here (mtools)");
        // The steps add up: with passi at 3 the archive is opened, the folder chosen and the
        // extraction run, in that order, while -1 passes over these three.
        if (passi >= 1)
            estrai.Apri(estrai.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        if (passi >= 2)
            estrai.Destinazione(estrai.mondo.Percorso(QStringLiteral("fuori")));
        if (passi >= 3)
            estrai.controller.Extract();
        // A successful extraction leaves its own balloon open. Closing it, and counting only
        // afterwards, makes sure that what is seen below comes from the page check.
        MondoWizard::ChiudiFumetto();
        const auto nFumetti = estrai.mondo.Fumetti().size();

        QCOMPARE(estrai.Prepara(pagina), accettata);
        QCOMPARE(estrai.Fumetto(), fumetto);
        // An accepted page adds no balloon and a refused one adds exactly one. The count would
        // also show a balloon opened and closed again during the check, which Fumetto() alone
        // would miss.
        QCOMPARE(estrai.mondo.Fumetti().size(), nFumetti + (fumetto.isEmpty() ? 0 : 1));
    }

    void riempimentiEscapati()
    {
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        // Folder and file name carry the characters that HTML gives a meaning to, and the
        // destination below has angle brackets, so a fill that forgets to escape shows up in the
        // comparisons.
        const QString strZip = mondo.Zip(QStringLiteral("R&D <1>/a&b.zip"), {{QStringLiteral("a.txt"), "a"}});
        const QString strDestinazione = mondo.Percorso(QStringLiteral("<dest>"));
        const QByteArray zip = strZip.toHtmlEscaped().toUtf8();
        const QByteArray destinazione = strDestinazione.toHtmlEscaped().toUtf8();
        // Checks the expected value itself: the path made by the fixture really contains the
        // special characters, so the comparisons below do test the escaping.
        QVERIFY(zip.contains("R&amp;D &lt;1&gt;/a&amp;b.zip"));

        QVERIFY(estrai.Prepara(QStringLiteral("estraiapri.htm")));
        QCOMPARE(mondo.Sezione("estraiapri.htm", "NOME"), QByteArray());
        estrai.Apri(strZip);
        QVERIFY(estrai.Prepara(QStringLiteral("estraiapri.htm")));
        QCOMPARE(mondo.Sezione("estraiapri.htm", "NOME"), "Attualmente hai scelto lo zip " + zip);

        QVERIFY(estrai.Prepara(QStringLiteral("estraidove.htm")));
        QCOMPARE(mondo.Sezione("estraidove.htm", "NOME"), zip);
        QCOMPARE(mondo.Sezione("estraidove.htm", "ARCHIVIO"), QByteArray("a&amp;b.zip"));
        // chopped(4) takes off ".zip", which escaping leaves as it is: a path ending in
        // "a&amp;b.zip" gives the proposed folder ending in "a&amp;b".
        QCOMPARE(mondo.Sezione("estraidove.htm", "DOVE"),
                 "Ti proponiamo la Cartella " + zip.chopped(4) + ", accanto allo Zip; puoi sceglierne un'altra");
        estrai.Destinazione(strDestinazione);
        estrai.controller.OnLink(QStringLiteral("estraidove"));  // the link fills the page itself
        // The wording tells the two states apart: "Ti proponiamo" for a folder the controller
        // proposes, "Attualmente hai scelto" once the user has chosen one.
        QCOMPARE(mondo.Sezione("estraidove.htm", "DOVE"), "Attualmente hai scelto la Cartella " + destinazione);

        QVERIFY(estrai.Prepara(QStringLiteral("estraiestrai.htm")));
        QCOMPARE(mondo.Sezione("estraiestrai.htm", "DIR"), destinazione);
        QCOMPARE(mondo.Sezione("estraiestrai.htm", "CARTELLA"), destinazione);
        QCOMPARE(mondo.Sezione("estraiestrai.htm", "MESSAGGIO"), MondoWizard::Testo(61347).toUtf8());
        // This link runs the extraction, so the message changes from text 61347 to 61346 and the
        // last page, asked for next, is accepted.
        estrai.controller.OnLink(QStringLiteral("estraiestrai"));
        QCOMPARE(mondo.Sezione("estraiestrai.htm", "MESSAGGIO"), MondoWizard::Testo(61346).toUtf8());

        QVERIFY(estrai.Prepara(QStringLiteral("estraifine.htm")));
        QCOMPARE(mondo.Sezione("estraifine.htm", "NOME"), zip);
        QCOMPARE(mondo.Sezione("estraifine.htm", "DIR"), destinazione);
        QCOMPARE(mondo.Sezione("estraifine.htm", "CARTELLA"), destinazione);
    }

    void estrazione()
    {
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        // Six bytes repeated 20000 times give 120000 bytes, so the extraction is also tried on an
        // entry far larger than the four bytes of a.txt.
        const QByteArray grande = QByteArray("Kerbo ").repeated(20000);
        const QString strZip = mondo.Zip(QStringLiteral("archivi/a.zip"),
                                         {{QStringLiteral("a.txt"), "alfa"}, {QStringLiteral("sotto\\b.bin"), grande}});
        const QString strDestinazione = mondo.Percorso(QStringLiteral("fuori"));
        estrai.Apri(strZip);
        // Opening alone is enough to put the archive among the recent ones and to remember its
        // folder, here with the final slash, for the next dialog.
        QCOMPARE(mondo.contesto.m_aRecenti, QStringList{strZip});
        QCOMPARE(mondo.contesto.DirApri(), mondo.Percorso(QStringLiteral("archivi/")));
        QVERIFY(estrai.controller.Documento()->ZipAperto());
        QCOMPARE(estrai.controller.Documento()->Percorso(), strZip);
        estrai.Destinazione(strDestinazione);

        estrai.controller.Extract();
        QVERIFY(estrai.controller.Estratto());
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/a.txt"), QByteArray("alfa"));
        QCOMPARE(ArchivioProva::Leggi(strDestinazione + "/sotto/b.bin"), grande);
        // The whole list is compared: from opening to the end of the extraction one wait begins
        // and ends, and nothing else is logged.
        QCOMPARE(mondo.contesto.m_aEventi, (QStringList{"attesa", "fine-attesa"}));
        QCOMPARE(estrai.Fumetto(),
                 Estrai::Atteso(
                     "Estratto",
                     "Lo zip " + strZip + "\nè stato correttamente estratto nella cartella\n" + strDestinazione, 200));

        // Again into the same folder: the overwrite question for each file there.
        MondoWizard::ChiudiFumetto();
        mondo.ambiente.ui.addAnswer(QStringLiteral("no"));
        mondo.ambiente.ui.addAnswer(QStringLiteral("no"));
        estrai.controller.Extract();
        // The count covers the whole test, so two dialogs also prove that the first extraction,
        // into a folder without these files, asked nothing.
        QCOMPARE(mondo.Mostrati("dialogo").size(), 2);

        estrai.controller.OnLink(QStringLiteral("estraiesplora"));
        QCOMPARE(mondo.ambiente.shell.requests().size(), 1);
        QCOMPARE(mondo.ambiente.shell.requests().first().target, strDestinazione);
    }

    void aperturaFallita_data()
    {
        QTest::addColumn<bool>("esiste");
        // A file that is there says what is wrong with it (no question about floppies), then the
        // page's balloon.
        QTest::newRow("non uno zip") << true;
        QTest::newRow("file mancante") << false;
    }
    void aperturaFallita()
    {
        QFETCH(bool, esiste);
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        // Either a file that exists but holds plain text, or a path where nothing is created. The
        // first is expected to bring a message before the balloon, the second the balloon alone.
        const QString strFile = esiste ? mondo.File(QStringLiteral("rotto.zip"), "non uno zip")
                                       : mondo.Percorso(QStringLiteral("manca.zip"));
        estrai.Apri(strFile, {});
        QCOMPARE(mondo.Mostrati("messaggio"),
                 esiste ? QStringList{"Kerbo|Il file \"" + strFile + "\" non è uno Zip e non può essere aperto."}
                        : QStringList{});
        QCOMPARE(estrai.Fumetto(), Estrai::Atteso("ErrApertura", MondoWizard::Testo(61224), 170));
        // A failed opening leaves nothing behind: no archive, no recent entry and, on the page, an
        // empty NOME.
        QVERIFY(estrai.controller.Archivio().isEmpty());
        QVERIFY(mondo.contesto.m_aRecenti.isEmpty());
        QVERIFY(estrai.Prepara(QStringLiteral("estraiapri.htm")));
        QCOMPARE(mondo.Sezione("estraiapri.htm", "NOME"), QByteArray());
    }

    void dialogoAnnullatoDopoUnaScelta()
    {
        Estrai estrai;
        estrai.Apri(estrai.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        QVERIFY(estrai.controller.Documento());
        // Cancelling the dialog does not keep the earlier choice: archive and document are both
        // gone afterwards.
        estrai.Apri(QString(), {QStringLiteral("annulla")});
        QCOMPARE(estrai.mondo.Mostrati("apri-file").size(), 1);
        QVERIFY(estrai.controller.Archivio().isEmpty());
        QVERIFY(!estrai.controller.Documento());
    }

    void cartelleRecenti_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QStringList>("dopo");
        QTest::addColumn<QString>("destinazione");
        // A new folder goes to the front and the list stays at five, so "/5" drops out. One
        // already listed keeps its place: choosing "/3" leaves it third.
        QTest::newRow("nuova") << "percorso:/n" << QStringList{"/n", "/1", "/2", "/3", "/4"} << "/n";
        QTest::newRow("già tra le recenti") << "percorso:/3" << QStringList{"/1", "/2", "/3", "/4", "/5"} << "/3";
        QTest::newRow("annullato") << "annulla" << QStringList{"/1", "/2", "/3", "/4", "/5"} << "";
    }
    void cartelleRecenti()
    {
        QFETCH(QString, risposta);
        QFETCH(QStringList, dopo);
        QFETCH(QString, destinazione);
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        for (int i = 0; i < 5; ++i)
            mondo.contesto.ImpostaCartellaEstrazione(i, QStringLiteral("/%1").arg(i + 1));
        estrai.Apri(mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        mondo.ambiente.ui.addAnswer(risposta);
        estrai.controller.OnLink(QStringLiteral("estraidove"));
        // The browser starts beside the archive, where the folder proposed would go.
        QCOMPARE(mondo.Mostrati("cartella"), QStringList{MondoWizard::Testo(61222) + "|" + mondo.cartella.path()});
        QStringList aRecenti;
        for (const QString& strCartella : mondo.contesto.CartelleEstrazione())
            aRecenti << strCartella;
        QCOMPARE(aRecenti, dopo);
        // An empty value in the table stands for the proposal: after a cancelled chooser the
        // destination is still the folder "a" beside a.zip.
        QCOMPARE(estrai.controller.Destinazione(),
                 destinazione.isEmpty() ? mondo.Percorso(QStringLiteral("a")) : destinazione);
    }

    void manca_data()
    {
        QTest::addColumn<bool>("archivio");  // on the drive A:, where no folder is proposed
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("fumetto");
        // The links have texts of their own, apart from those of the page checks: the same missing
        // archive is MancaFile when a page is asked for and MancaFile2 when a link is followed.
        const QString mancaFile2 = Estrai::Atteso("MancaFile2", MondoWizard::Testo(61288), 200);
        QTest::newRow("cartella senza archivio") << false << "estraidove" << mancaFile2;
        QTest::newRow("estrarre senza archivio") << false << "estraiestrai" << mancaFile2;
        QTest::newRow("estrarre senza cartella")
            << true << "estraiestrai" << Estrai::Atteso("MancaDir2", MondoWizard::Testo(61290), 200);
    }
    void manca()
    {
        QFETCH(bool, archivio);
        QFETCH(QString, link);
        QFETCH(QString, fumetto);
        Estrai estrai;
        if (archivio && !estrai.ApriDalFloppy())
            QSKIP("no floppy image can be made here (mtools)");
        estrai.controller.OnLink(link);
        QCOMPARE(estrai.Fumetto(), fumetto);
        // The refusal comes before any dialog: the folder chooser must not have been opened.
        QVERIFY(estrai.mondo.Mostrati("cartella").isEmpty());
        QVERIFY(!estrai.controller.Estratto());
    }

    void cartellaProposta_data()
    {
        QTest::addColumn<QString>("archivio");
        QTest::addColumn<QString>("proposta");
        QTest::newRow("zip") << "/home/u/Documenti/foto.zip"
                             << "/home/u/Documenti/foto";
        QTest::newRow("ZIP maiuscolo") << "/home/u/FOTO.ZIP"
                                       << "/home/u/FOTO";
        // Without ".zip" to take off, the folder would have the same path as the archive itself,
        // so " (estratto)" is added.
        QTest::newRow("senza estensione") << "/home/u/pacco"
                                          << "/home/u/pacco (estratto)";
        // Taking ".zip" off here would leave no folder name at all, so the whole name is kept and
        // gets the same addition.
        QTest::newRow("solo l'estensione") << "/home/u/.zip"
                                           << "/home/u/.zip (estratto)";
        QTest::newRow("sul floppy") << "A:\\pacco.zip"
                                    << "";
    }
    void cartellaProposta()
    {
        QFETCH(QString, archivio);
        QFETCH(QString, proposta);
        QCOMPARE(CWizardEstrai::Proposta(archivio), proposta);
    }

    // A folder named after the archive, beside it, is proposed: extracting needs no choice,
    // another archive moves the proposal along, and a folder chosen stays whatever is opened.
    void estrazioneNellaCartellaProposta()
    {
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        const QString strZip = mondo.Zip(QStringLiteral("archivi/foto.zip"), {{QStringLiteral("a.txt"), "alfa"}});
        const QString strAltro = mondo.Zip(QStringLiteral("altri/lavoro.zip"), {{QStringLiteral("b.txt"), "beta"}});
        estrai.Apri(strZip);
        QCOMPARE(estrai.controller.Destinazione(), mondo.Percorso(QStringLiteral("archivi/foto")));
        QVERIFY(estrai.controller.DestinazioneProposta());
        estrai.Apri(strAltro);
        QCOMPARE(estrai.controller.Destinazione(), mondo.Percorso(QStringLiteral("altri/lavoro")));

        estrai.controller.Extract();
        QVERIFY(estrai.controller.Estratto());
        QCOMPARE(ArchivioProva::Leggi(mondo.Percorso(QStringLiteral("altri/lavoro/b.txt"))), QByteArray("beta"));
        // Extracting records the folder as the most recent one even though it was only proposed
        // and no chooser was opened.
        QCOMPARE(mondo.contesto.CartellaEstrazione(0), mondo.Percorso(QStringLiteral("altri/lavoro")));

        estrai.Destinazione(mondo.Percorso(QStringLiteral("scelta")));
        estrai.Apri(strZip);
        QCOMPARE(estrai.controller.Destinazione(), mondo.Percorso(QStringLiteral("scelta")));
        QVERIFY(!estrai.controller.DestinazioneProposta());
    }

    void estrazioneFallitaEScelteSuccessive()
    {
        Estrai estrai;
        MondoWizard& mondo = estrai.mondo;
        const QString strBuono = mondo.Zip(QStringLiteral("buono.zip"), {{QStringLiteral("a.txt"), "a"}});
        // The final 0 keeps the entry uncompressed, so its twelve letters stand in the file as
        // they are and can be found and changed below.
        const QString strGuasto =
            mondo.Zip(QStringLiteral("guasto.zip"), {{QStringLiteral("g.txt"), "AAAAAAAAAAAA", {}, 0}});
        QByteArray guasto = ArchivioProva::Leggi(strGuasto);
        // One letter changes and the length does not, so the offsets and sizes in the archive
        // still hold and only the checksum fails.
        guasto.replace("AAAAAAAAAAAA", "AAAAAABAAAAA");  // the stored data no longer match their CRC
        ArchivioProva::Scrivi(strGuasto, guasto);

        estrai.Apri(strBuono);
        estrai.Destinazione(mondo.Percorso(QStringLiteral("fuori")));
        estrai.controller.Extract();
        QVERIFY(estrai.controller.Estratto());
        // Another archive or folder leaves the extraction done.
        estrai.Apri(strGuasto);
        estrai.Destinazione(mondo.Percorso(QStringLiteral("altrove")));
        QVERIFY(estrai.controller.Estratto());

        MondoWizard::ChiudiFumetto();
        estrai.controller.Extract();
        // A failed extraction takes back the earlier success, so the last page would be refused
        // again.
        QVERIFY(!estrai.controller.Estratto());
        QCOMPARE(estrai.Fumetto(), Estrai::Atteso("NonEstratto", "Impossibile estrarre lo zip", 100));
        // A new task starts from nothing.
        estrai.controller.IniziaTask();
        QVERIFY(estrai.controller.Archivio().isEmpty());
        QVERIFY(estrai.controller.Destinazione().isEmpty());
    }

    void archivioSulFloppy_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("floppy");
        QTest::newRow("A:") << "A:\\" << true;
        QTest::newRow("a:") << "a:\\" << true;
        QTest::newRow("b:") << "b:\\" << false;
    }
    void archivioSulFloppy()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, floppy);
        Estrai estrai;
        // No drive is made current here. The letter is simply the start of the archive's name,
        // which shows how it is recognised: A: in either case counts as the floppy, b: does not.
        estrai.Apri(estrai.mondo.Zip(cartella + QStringLiteral("/a.zip"), {{QStringLiteral("a.txt"), "a"}}));
        QVERIFY(estrai.controller.Documento());
        QCOMPARE(estrai.controller.Documento()->SuFloppy(), floppy);
    }

    void dallaRigaDiComando()
    {
        Estrai estrai;
        const QString strZip = estrai.mondo.Zip(QStringLiteral("a.zip"), {{QStringLiteral("a.txt"), "a"}});
        estrai.controller.ApriDaRigaComando(strZip);
        QCOMPARE(estrai.controller.Archivio(), strZip);
        // Nothing called Prepara: opening from the command line fills this page by itself, so it
        // is ready when the user gets to it.
        QCOMPARE(estrai.mondo.Sezione("estraidove.htm", "NOME"), strZip.toUtf8());
        estrai.controller.Finish();
        QVERIFY(!estrai.controller.Documento());
    }
};

QTEST_MAIN(TestWizardEstrai)
#include "tst_wizard_estrai.moc"
