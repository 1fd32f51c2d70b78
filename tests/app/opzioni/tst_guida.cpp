// The help: which file each "Guida" request opens, and the pages shipped in the program folder.

#include "AmbienteProva.h"
#include "CFinestraGuida.h"
#include "CGuida.h"
#include "CMainFrame.h"
#include "COptions.h"
#include "COptionsTreeCtrl.h"
#include "COpzioniDlg.h"
#include "CTabellaComandi.h"
#include "CTruccoDialog.h"
#include "IdComandi.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The value ends with a slash, so page names are appended to it directly, both when reading pages
// and when building the targets expected from the shell.
const QString cartellaGuida = QStringLiteral(KERBO_PROGRAM_DIR "/guida/");

// Leaves an empty file, since only its presence matters to the path lookup. The parent folder is
// made first because QFile::open does not create folders. QVERIFY fails the test but returns only
// from this helper, not from its caller.
void Crea(const QString& strPercorso)
{
    QDir().mkpath(QFileInfo(strPercorso).absolutePath());
    QFile file(strPercorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Gives an empty string for a page that cannot be opened, so a missing page shows up as failed
// content checks in the caller.
QString Testo(const QString& strPagina)
{
    QFile file(cartellaGuida + strPagina);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pages and style sheets a page refers to by a relative address.
QStringList Collegamenti(const QString& strPagina)
{
    QStringList aCollegamenti;
    // Matches double-quoted attributes only and captures the address between the quotes, which may
    // be empty.
    static const QRegularExpression indirizzo(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (const auto& trovato : indirizzo.globalMatch(Testo(strPagina))) {
        // The anchor is cut off: "opzioni.html#zip" becomes "opzioni.html", while "#zip" becomes
        // empty and is dropped below. An address with a colon, such as one starting with
        // "mailto:", carries a scheme and is no file of the folder.
        const QString strDestinazione = trovato.captured(1).section(QLatin1Char('#'), 0, 0);
        if (!strDestinazione.isEmpty() && !strDestinazione.contains(QLatin1Char(':')))
            aCollegamenti << strDestinazione;
    }
    return aCollegamenti;
}

QString TitoloDi(const QString& strPagina)
{
    static const QRegularExpression titolo(QStringLiteral("<title>([^<]+)</title>"));
    return titolo.match(Testo(strPagina)).captured(1);
}

// Hidden windows are listed too, so a closed help window counts here until it is destroyed.
QList<CFinestraGuida*> FinestreGuida()
{
    QList<CFinestraGuida*> aFinestre;
    for (QWidget* pFinestra : QApplication::topLevelWidgets()) {
        if (auto* pGuida = qobject_cast<CFinestraGuida*>(pFinestra))
            aFinestre << pGuida;
    }
    return aFinestre;
}

// The empty list is tested first because last() must not be called on it.
QString UltimaRichiesta(const AmbienteProva& ambiente)
{
    return ambiente.shell.requests().isEmpty() ? QString() : ambiente.shell.requests().last().target;
}

}  // namespace

class TestGuida : public QObject {
    Q_OBJECT
private slots:
    void percorso_data();
    void percorso();
    void pagineSpedite();
    void comandiDellaFinestra();
    void tastoF1NeiDialoghi();
    void senzaProgrammaPerLePagine();
};

void TestGuida::percorso_data()
{
    QTest::addColumn<QStringList>("file");  // in the program folder
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("atteso");

    const QStringList aPagine{"guida/index.html", "guida/opzioni.html"};
    // With no help file at all the answer is still a path, to a kerbo.chm that does not exist.
    QTest::newRow("niente") << QStringList{} << ""
                            << "kerbo.chm";
    QTest::newRow("solo le pagine") << aPagine << ""
                                    << "guida/index.html";
    QTest::newRow("una pagina") << aPagine << "opzioni.html"
                                << "guida/opzioni.html";
    // floppy.html is not among the files created for this row, so the request falls back to the
    // index.
    QTest::newRow("pagina mancante") << aPagine << "floppy.html"
                                     << "guida/index.html";
    // The chm file wins even though the requested page exists as well.
    QTest::newRow("il file chm prima") << (aPagine + QStringList{"kerbo.chm"}) << "opzioni.html"
                                       << "kerbo.chm";
}

void TestGuida::percorso()
{
    QFETCH(QStringList, file);
    QFETCH(QString, pagina);
    QFETCH(QString, atteso);
    QTemporaryDir programma;
    for (const QString& strFile : file)
        Crea(programma.filePath(strFile));
    // QTemporaryDir::path() has no trailing slash, and the expected values below are plain
    // concatenations, so it is added here.
    const QString strCartella = programma.path() + QLatin1Char('/');
    QCOMPARE(CGuida::Percorso(strCartella, pagina), strCartella + atteso);
    // An empty folder stands for the program's own.
    CGuida::ImpostaCartellaProgramma(strCartella);
    QCOMPARE(CGuida::Percorso({}, pagina), strCartella + atteso);
    // The folder is kept by CGuida beyond this row, whereas the temporary one is deleted on
    // return; clearing it keeps the next row or test from looking there.
    CGuida::ImpostaCartellaProgramma({});
}

void TestGuida::pagineSpedite()
{
    const QStringList aArgomenti{"apri.html",        "estrai.html", "aggiungi.html",  "wizard.html",
                                 "filemanager.html", "floppy.html", "autoestro.html", "opzioni.html"};
    const QStringList aIndice = Collegamenti(QStringLiteral("index.html"));
    for (const QString& strArgomento : aArgomenti)
        QVERIFY2(aIndice.contains(strArgomento), qPrintable(strArgomento));

    const QStringList aPagine = QDir(cartellaGuida).entryList({QStringLiteral("*.html")}, QDir::Files);
    // The eight topics plus index.html make nine. A page added to the folder must be added to the
    // list above too, which in turn demands a link to it from the index.
    QCOMPARE(aPagine.size(), aArgomenti.size() + 1);
    static const QRegularExpression titolo(QStringLiteral("<title>([^<]+)</title>"));
    for (const QString& strPagina : aPagine) {
        const QString strTesto = Testo(strPagina);
        QVERIFY2(strTesto.contains(QStringLiteral("<html lang=\"it\">")), qPrintable(strPagina));
        QVERIFY2(strTesto.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(strPagina));
        QVERIFY2(titolo.match(strTesto).hasMatch(), qPrintable(strPagina));
        const QStringList aCollegamenti = Collegamenti(strPagina);
        // Covers style sheets as well as pages. Anchors are already stripped, so only the file is
        // checked, not the place inside it.
        for (const QString& strCollegamento : aCollegamenti)
            QVERIFY2(QFileInfo::exists(cartellaGuida + strCollegamento),
                     qPrintable(strPagina + QStringLiteral(" -> ") + strCollegamento));
        if (strPagina != QStringLiteral("index.html"))
            QVERIFY2(aCollegamenti.contains(QStringLiteral("index.html")), qPrintable(strPagina));
    }
}

void TestGuida::comandiDellaFinestra()
{
    AmbienteProva ambiente;
    // With a program registered for html the pages go to the shell, where the requests can be read
    // back; senzaProgrammaPerLePagine leaves this out and gets the built-in window.
    ambiente.shell.setAssociatedSuffixes({QStringLiteral("html")});
    CMainFrame frame;
    frame.ImpostaCartellaProgramma(QStringLiteral(KERBO_PROGRAM_DIR "/"));
    QVERIFY(frame.Crea());
    for (int nComando :
         {IdComandi::Guida, IdComandi::GuidaContesto, IdComandi::GuidaModalita, IdComandi::GuidaPredefinita}) {
        QVERIFY(frame.Tabella()->Stato(nComando).bAbilitato);
        QVERIFY(frame.Tabella()->Esegui(nComando));
        QCOMPARE(UltimaRichiesta(ambiente), cartellaGuida + QStringLiteral("index.html"));
    }
    // All four commands ask for the same target, so the comparison in the loop would not notice
    // one that did nothing; the count does.
    QCOMPARE(ambiente.shell.requests().size(), 4);
    QCOMPARE(ambiente.shell.requests().first().action, QString("apri"));
}

void TestGuida::tastoF1NeiDialoghi()
{
    AmbienteProva ambiente;
    ambiente.shell.setAssociatedSuffixes({QStringLiteral("html")});
    CGuida::ImpostaCartellaProgramma(QStringLiteral(KERBO_PROGRAM_DIR "/"));
    COptions opzioni = COptions::Kerbo();
    COpzioniDlg opzioniDlg(opzioni);
    opzioniDlg.show();
    // Pressed in the tree, as the focus is there.
    QTest::keyClick(opzioniDlg.Albero(), Qt::Key_F1);
    QCOMPARE(UltimaRichiesta(ambiente), cartellaGuida + QStringLiteral("opzioni.html"));

    std::int32_t nProssimo = 1;
    std::int32_t nMostra = 1;
    CTruccoDialog trucco(&nProssimo, 4, &nMostra);
    trucco.show();
    QTest::keyClick(trucco.findChild<QWidget*>(QStringLiteral("2")), Qt::Key_F1);
    QCOMPARE(UltimaRichiesta(ambiente), cartellaGuida + QStringLiteral("index.html"));
    // One request for each key press: F1 is not answered twice on its way from the child widget to
    // the dialog.
    QCOMPARE(ambiente.shell.requests().size(), 2);
    CGuida::ImpostaCartellaProgramma({});
}

// A desktop with no program for HTML pages: the help comes up in Kerbo's own window, one
// window for every request, with the page asked for and its links followed in place.
void TestGuida::senzaProgrammaPerLePagine()
{
    AmbienteProva ambiente;
    CGuida::Apri(QStringLiteral(KERBO_PROGRAM_DIR "/"), QStringLiteral("opzioni.html"));
    // No suffix was associated in this test, so nothing may have been sent to the shell.
    QVERIFY(ambiente.shell.requests().isEmpty());
    const QList<CFinestraGuida*> aFinestre = FinestreGuida();
    QCOMPARE(aFinestre.size(), 1);
    CFinestraGuida* pFinestra = aFinestre.first();
    QVERIFY(pFinestra->isVisible());
    QCOMPARE(pFinestra->source(), QUrl::fromLocalFile(cartellaGuida + QStringLiteral("opzioni.html")));
    QCOMPARE(pFinestra->windowTitle(), TitoloDi(QStringLiteral("opzioni.html")));
    QVERIFY(!pFinestra->toPlainText().isEmpty());

    // A link of the page, as a click follows it.
    pFinestra->setSource(QUrl(QStringLiteral("index.html")));
    QCOMPARE(pFinestra->windowTitle(), TitoloDi(QStringLiteral("index.html")));

    CGuida::Apri(QStringLiteral(KERBO_PROGRAM_DIR "/"));
    // The lists hold pointers, so equality means the very same window was reused, not merely that
    // there is still one.
    QCOMPARE(FinestreGuida(), aFinestre);
    pFinestra->close();
    // Closing only hides the window at first; the retry runs the event loop until it has been
    // destroyed and has left the list of top-level widgets.
    QTRY_VERIFY(FinestreGuida().isEmpty());
}

QTEST_MAIN(TestGuida)
#include "tst_guida.moc"
