// Draws the wizard offscreen on every page of every task, driven by its links as a person
// clicks them, with the balloon messages where they appear and the page-style dialog.

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "CBalloonTip.h"
#include "CContestoApplicazione.h"
#include "CKerboWizard.h"
#include "CWizScegliSkin.h"
#include "CWizardSposta.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A program folder of its own with a copy of the shipped page folder: the wizard rewrites its
// pages in place.
QString CopiaCartellaProgramma(const QString& strCartella)
{
    // KERBO_SOURCE_DIR has to be a string literal set by the build, because the compiler joins it
    // with the literal beside it.
    const QString strOrigine = QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela");
    // Only files are listed, at every depth, so a folder is made when the first file inside it is
    // copied and an empty one has no copy.
    QDirIterator voci(strOrigine, QDir::Files, QDirIterator::Subdirectories);
    while (voci.hasNext()) {
        const QString strVoce = voci.next();
        // The path relative to the source keeps the tree: Vela/a/b.png under the source becomes
        // strCartella/Vela/a/b.png.
        const QString strCopia = strCartella + QStringLiteral("/Vela/") + QDir(strOrigine).relativeFilePath(strVoce);
        QDir().mkpath(QFileInfo(strCopia).absolutePath());
        // QFile::copy does not overwrite, which is why the target is meant to be a new folder;
        // Mondo passes one inside its own temporary directory.
        QFile::copy(strVoce, strCopia);
    }
    return strCartella + QLatin1Char('/');
}

// One instance serves every task: it writes all the pictures to the same folder and remembers
// whether each save succeeded, which main turns into the exit code.
class Fotografo {
public:
    explicit Fotografo(QString strCartella) : m_strCartella(std::move(strCartella)) {}

    // The window as a person sees it: the balloon, a window of its own, drawn over it.
    bool Salva(QWidget& finestra, const QString& strNome)
    {
        // Pending layout and paint events run first, otherwise the grab could catch the page
        // before the last link.
        QApplication::processEvents();
        const QPixmap immagine = finestra.grab();
        QRect rcTutto(QPoint(0, 0), immagine.size());
        CBalloonTip* pFumetto = CBalloonTip::Corrente();
        QPoint ptFumetto;
        if (pFumetto) {
            // The position of a top-level window is in screen coordinates; taking away the
            // window's own origin gives the balloon's place relative to the picture, negative when
            // it sticks out above or to the left.
            ptFumetto = pFumetto->pos() - finestra.mapToGlobal(QPoint(0, 0));
            // For a window of 500x400 and a balloon of 200x100 at (450,-30), the union starts at
            // (0,-30) and measures 650x430.
            rcTutto = rcTutto.united(QRect(ptFumetto, pFumetto->size()));
        }
        QPixmap composta(rcTutto.size());
        // A new pixmap has undefined contents, so it is filled before drawing; the grey stays
        // visible where neither the window nor the balloon reaches.
        composta.fill(Qt::darkGray);
        QPainter pittore(&composta);
        // Everything is shifted by the union's corner, so nothing falls at negative coordinates:
        // with a corner at (0,-30) the window is drawn at (0,30).
        pittore.drawPixmap(-rcTutto.topLeft(), immagine);
        if (pFumetto) {
            // The outline, moved to the balloon's place in the picture, limits the drawing, so the
            // corners of the grab outside the shape do not cover the window.
            pittore.setClipRegion(pFumetto->Sagoma().translated(ptFumetto - rcTutto.topLeft()));
            pittore.drawPixmap(ptFumetto - rcTutto.topLeft(), pFumetto->grab());
        }
        // The painter has to let go of the pixmap before it is saved.
        pittore.end();
        const bool bSalvato = composta.save(QDir(m_strCartella).filePath(strNome));
        std::fprintf(bSalvato ? stdout : stderr, "%s %s\n", bSalvato ? "scritto" : "non scritto", qPrintable(strNome));
        // A single failure keeps this false for the rest of the run; later successes do not reset
        // it.
        m_bTutto = m_bTutto && bSalvato;
        // The balloon is closed only after it has been grabbed, so that it does not stay over the
        // next picture.
        if (pFumetto)
            pFumetto->close();
        return bSalvato;
    }
    bool Tutto() const { return m_bTutto; }

private:
    QString m_strCartella;
    bool m_bTutto = true;
};

// An archive in a folder that may not exist yet.
QString Zip(const QString& strPercorso, const QList<VoceProva>& aVoci)
{
    QDir().mkpath(QFileInfo(strPercorso).absolutePath());
    ArchivioProva::Crea(strPercorso, aVoci);
    return strPercorso;
}

// A fresh world for one task. Members are built in the order declared, so the environment and the
// temporary folder are ready when the constructor body uses them; the folder and the program copy
// in it are deleted with the object.
struct Mondo {
    AmbienteProva ambiente;
    CContestoApplicazione contesto;
    QTemporaryDir cartella;
    QString strProgramma;

    Mondo()
    {
        // The application's temporary folder is placed inside this world's directory; setting the
        // path does not count on it existing, so the next line creates it.
        contesto.ImpostaCartellaTemporanea(Percorso(QStringLiteral("temp")));
        QDir().mkpath(contesto.CartellaTemporanea());
        strProgramma = CopiaCartellaProgramma(Percorso(QStringLiteral("programma")));
    }
    QString Percorso(const QString& strNome) const { return cartella.filePath(strNome); }
    // Where a person keeps the files the pictures show.
    static QString Casa(const QString& strNome) { return QDir::home().filePath(strNome); }
};

// The answers are queued before the link is followed, because the dialogs it opens take them while
// followLink runs. A chosen path is written "percorso:" plus the path, and several files are
// parted by '|'.
void Segui(CKerboWizard& wizard, platform::ScriptedUiService& ui, const QString& strLink,
           const QStringList& aRisposte = {})
{
    for (const QString& strRisposta : aRisposte)
        ui.addAnswer(strRisposta);
    wizard.followLink(strLink);
}

// Walks through extraction from the index to the last page. Where a choice is needed, "avanti" is
// first followed without it to raise the balloon, then the choice is made and "avanti" is followed
// again.
void Estrai(Mondo& mondo, Fotografo& foto)
{
    const QString strZip = mondo.Casa(QStringLiteral("Documenti/foto-vacanze.zip"));
    Zip(strZip, {{QStringLiteral("mare\\spiaggia.jpg"), QByteArray(5000, 'j')},
                 {QStringLiteral("montagna\\rifugio.jpg"), QByteArray(7000, 'k')},
                 {QStringLiteral("note.txt"), "appunti del viaggio"}});
    const QString strDestinazione = mondo.Casa(QStringLiteral("Immagini/vacanze"));
    // The destination is made beforehand, since the scripted answer only names it.
    QDir().mkpath(strDestinazione);
    auto& ui = mondo.ambiente.ui;
    CKerboWizard wizard(mondo.strProgramma);
    wizard.openForLinks();
    foto.Salva(wizard, QStringLiteral("01-index.png"));
    Segui(wizard, ui, QStringLiteral("estrai"));
    foto.Salva(wizard, QStringLiteral("10-estraiindex.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("11-estraiapri.png"));
    // No archive has been chosen yet, so this step should stay on the page and show the MancaFile
    // balloon.
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("12-estraiapri-fumetto-MancaFile.png"));
    // The link with the page's own name opens the file dialog, which receives the archive's path.
    Segui(wizard, ui, QStringLiteral("estraiapri"), {QStringLiteral("percorso:") + strZip});
    foto.Salva(wizard, QStringLiteral("13-estraiapri-scelto.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("14-estraidove.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("15-estraidove-fumetto-MancaDir.png"));
    Segui(wizard, ui, QStringLiteral("estraidove"), {QStringLiteral("percorso:") + strDestinazione});
    foto.Salva(wizard, QStringLiteral("16-estraidove-scelta.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("17-estraiestrai.png"));
    // Going on before extracting gives the NonEstratto balloon; the extraction itself is the next
    // link.
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("18-estraiestrai-fumetto-NonEstratto.png"));
    Segui(wizard, ui, QStringLiteral("estraiestrai"));
    foto.Salva(wizard, QStringLiteral("19-estraiestrai-fumetto-Estratto.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("20-estraifine.png"));
}

void RigaComando(Mondo& mondo, Fotografo& foto)
{
    const QString strZip = mondo.Casa(QStringLiteral("Scaricati/programma-1.2.zip"));
    Zip(strZip, {{QStringLiteral("leggimi.txt"), "leggimi"}});
    CKerboWizard wizard(mondo.strProgramma);
    // The archive is set before the wizard opens, so that the first page is the command line one
    // and not the index.
    wizard.ImpostaArchivioRigaComando(strZip);
    wizard.openForLinks();
    foto.Salva(wizard, QStringLiteral("02-rigacomando.png"));
    Segui(wizard, mondo.ambiente.ui, QStringLiteral("comandoestrai"));
    foto.Salva(wizard, QStringLiteral("03-rigacomando-estraidove.png"));
}

void Crea(Mondo& mondo, Fotografo& foto)
{
    // This path is only handed to the wizard as the archive to create; unlike in the other tasks,
    // no ZIP is written there first.
    const QString strZip = mondo.Casa(QStringLiteral("Documenti/relazione.zip"));
    const QString strUno = mondo.Casa(QStringLiteral("Documenti/relazione.odt"));
    const QString strDue = mondo.Casa(QStringLiteral("Documenti/grafici.ods"));
    ArchivioProva::Scrivi(strUno, QByteArray(9000, 'r'));
    ArchivioProva::Scrivi(strDue, QByteArray(4000, 'g'));
    // A folder chosen with the files: it goes in whole, and its many files list below the links.
    const QString strCartella = mondo.Casa(QStringLiteral("Documenti/allegati"));
    // Nine files from 1000 to 9000 bytes; arg() applies to the name alone, so a percent sign in
    // the folder's path is left as it is.
    for (int i = 1; i <= 9; ++i)
        ArchivioProva::Scrivi(strCartella + QStringLiteral("/allegato-%1.pdf").arg(i), QByteArray(1000 * i, 'a'));
    auto& ui = mondo.ambiente.ui;
    CKerboWizard wizard(mondo.strProgramma);
    wizard.openForLinks();
    Segui(wizard, ui, QStringLiteral("crea"));
    foto.Salva(wizard, QStringLiteral("30-creaindex.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("31-creaapri.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("32-creaapri-fumetto-MancaFile.png"));
    Segui(wizard, ui, QStringLiteral("creaapri"), {QStringLiteral("percorso:") + strZip});
    foto.Salva(wizard, QStringLiteral("33-creaapri-scelto.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("34-creaaggiungi.png"));
    Segui(wizard, ui, QStringLiteral("creaaggiungi"),
          {QStringLiteral("percorso:") + strUno + QLatin1Char('|') + strDue});
    foto.Salva(wizard, QStringLiteral("35-creaaggiungi-file.png"));
    Segui(wizard, ui, QStringLiteral("creaaggiungi"), {QStringLiteral("percorso:") + strCartella});
    foto.Salva(wizard, QStringLiteral("35-creaaggiungi-cartella.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("36-creafine.png"));
}

void Aggiungi(Mondo& mondo, Fotografo& foto)
{
    const QString strZip = mondo.Casa(QStringLiteral("Documenti/archivio-lavoro.zip"));
    Zip(strZip, {{QStringLiteral("preventivo.pdf"), QByteArray(3000, 'p')}});
    const QString strRotto = mondo.Casa(QStringLiteral("Documenti/scaricato-male.zip"));
    // The file exists but its content is not a ZIP, so opening it fails and picture 42 can show
    // the ErroreApertura balloon.
    ArchivioProva::Scrivi(strRotto, "non è uno zip");
    const QString strNuovo = mondo.Casa(QStringLiteral("Documenti/fattura.pdf"));
    ArchivioProva::Scrivi(strNuovo, QByteArray(2000, 'f'));
    auto& ui = mondo.ambiente.ui;
    CKerboWizard wizard(mondo.strProgramma);
    wizard.openForLinks();
    Segui(wizard, ui, QStringLiteral("aggiungi"));
    foto.Salva(wizard, QStringLiteral("40-aggiungiindex.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("41-aggiungiapri.png"));
    Segui(wizard, ui, QStringLiteral("aggiungiapri"), {QStringLiteral("percorso:") + strRotto});
    foto.Salva(wizard, QStringLiteral("42-aggiungiapri-fumetto-ErroreApertura.png"));
    Segui(wizard, ui, QStringLiteral("aggiungiapri"), {QStringLiteral("percorso:") + strZip});
    foto.Salva(wizard, QStringLiteral("43-aggiungiapri-aperto.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("44-aggiungiaggiungi.png"));
    Segui(wizard, ui, QStringLiteral("aggiungiaggiungi"), {QStringLiteral("percorso:") + strNuovo});
    foto.Salva(wizard, QStringLiteral("45-aggiungiaggiungi-file.png"));
    // Nothing creates this file, so it ends up among the failed ones in picture 46.
    Segui(wizard, ui, QStringLiteral("aggiungiaggiungi"),
          {QStringLiteral("percorso:") + mondo.Casa(QStringLiteral("Documenti/non-esiste.pdf"))});
    foto.Salva(wizard, QStringLiteral("46-aggiungiaggiungi-falliti.png"));
    // The only "avanti" with an answer ready: "si" replies to the question asked on leaving the
    // page.
    Segui(wizard, ui, QStringLiteral("avanti"), {QStringLiteral("si")});
    foto.Salva(wizard, QStringLiteral("47-aggiungifine.png"));
}

void Sposta(Mondo& mondo, Fotografo& foto)
{
    const QString strZip = mondo.Casa(QStringLiteral("Documenti/copia-sicurezza.zip"));
    Zip(strZip, {{QStringLiteral("rubrica.vcf"), "BEGIN:VCARD"}});
    auto& ui = mondo.ambiente.ui;
    CKerboWizard wizard(mondo.strProgramma);
    // The moves of the floppy drive are the application's; here one succeeds.
    wizard.Sposta().ImpostaSpostamenti([](CKerboDoc&) { return true; }, [](CKerboDoc&) { return true; });
    wizard.openForLinks();
    Segui(wizard, ui, QStringLiteral("sposta"));
    foto.Salva(wizard, QStringLiteral("50-spostaindex.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("51-spostaapri.png"));
    Segui(wizard, ui, QStringLiteral("spostaapri"), {QStringLiteral("percorso:") + strZip});
    foto.Salva(wizard, QStringLiteral("52-spostaapri-scelto.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("53-spostasposta.png"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("54-spostasposta-fumetto-NonSpostato.png"));
    Segui(wizard, ui, QStringLiteral("spostasposta"));
    Segui(wizard, ui, QStringLiteral("avanti"));
    foto.Salva(wizard, QStringLiteral("55-spostafine.png"));
}

// Takes no Mondo, yet main keeps one alive around the call so that the dialog is built within a
// test environment.
void Stile(Fotografo& foto)
{
    CWizScegliSkin dialogo;
    dialogo.adjustSize();
    // show() returns at once, while exec() would wait for someone to close the dialog.
    dialogo.show();
    foto.Salva(dialogo, QStringLiteral("60-stile.png"));
}

}  // namespace

// Returns 0 when every picture was saved, 1 when at least one was not and 2 without a folder
// argument. Each block destroys its Mondo before the next one is built, so tasks share only the
// photographer.
int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // QApplication has already taken its own options out of argc, so "-platform offscreen" does
    // not count as the folder.
    if (argc < 2) {
        std::fprintf(stderr, "uso: kerbo_wizard_screenshots CARTELLA\n");
        return 2;
    }
    // The folder must already exist: it is not created here, and saving into a missing one fails.
    Fotografo foto(QString::fromLocal8Bit(argv[1]));
    {
        Mondo mondo;
        Estrai(mondo, foto);
    }
    {
        Mondo mondo;
        RigaComando(mondo, foto);
    }
    {
        Mondo mondo;
        Crea(mondo, foto);
    }
    {
        Mondo mondo;
        Aggiungi(mondo, foto);
    }
    {
        Mondo mondo;
        Sposta(mondo, foto);
    }
    {
        Mondo mondo;
        Stile(foto);
    }
    return foto.Tutto() ? 0 : 1;
}
