// The handlers of the verbs the file manager asks for: each opens or creates an archive in a
// document of its own that no window shows, runs one operation and returns.

#include "CKerboApp.h"

#include "Archive.h"
#include "CEstrai.h"
#include "CKerboDoc.h"
#include "CSpostamentoFloppy.h"
#include "FileFilter.h"
#include "Shell.h"
#include "StringTable.h"
#include "UiService.h"

#include <QFileInfo>

namespace {

QString Testo(int nNumero)
{
    return StringTable::kerbo().text(nNumero);
}

QString CartellaDi(const QString& strPercorso)
{
    return strPercorso.left(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

QString UltimoComponente(const QString& strPercorso)
{
    QString strPulito = strPercorso;
    while (strPulito.size() > 1 && strPulito.endsWith(QLatin1Char('/')))
        strPulito.chop(1);
    return strPulito.mid(strPulito.lastIndexOf(QLatin1Char('/')) + 1);
}

// The fields from nPrimo on.
QStringList CampiDa(const QString& strRiga, int nPrimo)
{
    QStringList aCampi;
    const int nCampi = CKerboApp::ContaCampi(strRiga);
    for (int i = nPrimo; i < nCampi; ++i)
        aCampi << CKerboApp::LeggiCampo(strRiga, i);
    return aCampi;
}

}  // namespace

bool CKerboApp::ApriPerVerbo(CKerboDoc& doc, const QString& strPercorso, int nModo)
{
    if (doc.ApriPerOperazione(strPercorso, nModo))
        return true;
    NascondiAttesa();
    return false;
}

QString CKerboApp::CartellaComune(const CKerboDoc& doc)
{
    QStringList aNomi;
    for (int i = 0; i < doc.NumeroFile(); ++i)
        if (const zip::EntryInfo* pInfo = doc.Voce(i); pInfo && !pInfo->isDirectory())
            aNomi << QString::fromStdString(pInfo->name);
    if (aNomi.isEmpty())
        return {};

    const QStringList aLivelli = aNomi.first().split(QLatin1Char('\\'));
    QString strComune;
    // Every component but the file name is a folder level.
    for (qsizetype i = 0; i + 1 < aLivelli.size(); ++i) {
        const QString strCandidata = aLivelli.mid(0, i + 1).join(QLatin1Char('\\'));
        const QString strPrefisso = strCandidata + QLatin1Char('\\');
        for (const QString& strNome : std::as_const(aNomi))
            if (!strNome.startsWith(strPrefisso))
                return strComune;
        strComune = strCandidata;
    }
    return strComune;
}

bool CKerboApp::VerboEstrai(const QString& strRiga)
{
    MostraAttesa();
    CKerboDoc doc;
    if (!ApriPerVerbo(doc, LeggiCampo(strRiga, 2), 0))
        return false;
    const bool bEstratto = doc.EstraiTutto(LeggiCampo(strRiga, 1), false).Riuscita();
    NascondiAttesa();
    return bEstratto;
}

bool CKerboApp::VerboEstraiPath(const QString& strRiga)
{
    return VerboEstrai(strRiga);
}

bool CKerboApp::VerboSmartEstrai(const QString& strRiga)
{
    MostraAttesa();
    CKerboDoc doc;
    if (!ApriPerVerbo(doc, LeggiCampo(strRiga, 2), 0))
        return false;
    const QString strDestinazione = LeggiCampo(strRiga, 1);
    const QString strComune = CartellaComune(doc);
    bool bEstratto = false;
    if (!strComune.isEmpty()) {
        QList<int> aIndici;
        for (int i = 0; i < doc.NumeroFile(); ++i)
            if (!doc.IsCartella(i))
                aIndici << i;
        doc.ImpostaCartellaCorrente(strComune + QLatin1Char('\\'));
        bEstratto = doc.EstraiSelezionati(aIndici, {}, strDestinazione, QString(), false, false).Riuscita();
    } else {
        bEstratto = doc.EstraiTutto(strDestinazione, false).Riuscita();
    }
    NascondiAttesa();
    return bEstratto;
}

bool CKerboApp::VerboSmartEstraiPath(const QString& strRiga)
{
    return VerboSmartEstrai(strRiga);
}

bool CKerboApp::VerboEstraiScegli(const QString& strRiga)
{
    const QString strArchivio = LeggiCampo(strRiga, 1);
    QString strDestinazione = CartellaDi(strArchivio);
    QStringList aRecenti;
    for (const QString& strRecente : m_strDirEstrai)
        if (!strRecente.isEmpty())
            aRecenti << strRecente;
    CEstrai dialogo(&strDestinazione, aRecenti);
    if (platform::UiService::current().runDialog(dialogo) != QDialog::Accepted)
        return false;

    MostraAttesa();
    AggiornaCartelleEstrazione(strDestinazione);
    CKerboDoc doc;
    if (!ApriPerVerbo(doc, strArchivio, 0))
        return false;
    const bool bEstratto = doc.EstraiTutto(strDestinazione, false).Riuscita();
    NascondiAttesa();
    return bEstratto;
}

bool CKerboApp::VerboEstraiTutti(const QString& strRiga)
{
    MostraAttesa();
    const QString strDestinazione = LeggiCampo(strRiga, 1);
    bool bTutti = true;
    for (const QString& strArchivio : CampiDa(strRiga, 2))
        bTutti = VerboEstrai(QStringLiteral("?EstraiPath?") + strDestinazione + QLatin1Char('?') + strArchivio +
                             QLatin1Char('?')) &&
                 bTutti;
    NascondiAttesa();
    return bTutti;
}

bool CKerboApp::VerboArchivia(const QString& strRiga)
{
    platform::FileDialogRequest richiesta;
    richiesta.kind = platform::FileDialogRequest::Kind::SaveFile;
    richiesta.defaultSuffix = QStringLiteral("zip");
    richiesta.confirmOverwrite = true;
    richiesta.filter = platform::qtFileFilter(QStringLiteral("File Kerbo (*.zip)|*.zip|Tutti i Files(*.*)|*.*||"));
    const platform::FileDialogResult scelta = platform::UiService::current().fileDialog(richiesta);
    if (!scelta.accepted || scelta.paths.isEmpty())
        return false;
    return Archivia(scelta.paths.first(), LeggiCampo(strRiga, 1), CampiDa(strRiga, 2));
}

bool CKerboApp::VerboArchiviaPath(const QString& strRiga)
{
    const QString strCartella = LeggiCampo(strRiga, 1);
    return Archivia(strCartella + QLatin1Char('/') + LeggiCampo(strRiga, 2), strCartella, CampiDa(strRiga, 3));
}

bool CKerboApp::Archivia(const QString& strArchivio, const QString& strCartella, const QStringList& aElementi)
{
    auto& ui = platform::UiService::current();
    if (QFileInfo::exists(strArchivio) &&
        ui.messageBox(platform::MessageIcon::Question, QStringLiteral("Attenzione"),
                      QStringLiteral("Il file ") + strArchivio + QStringLiteral(" esiste già : vuoi sovrascriverlo ?"),
                      platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return false;  // the user kept the old archive: nothing was made

    MostraAttesa();
    CKerboDoc doc;
    if (!ApriPerVerbo(doc, strArchivio, 2))
        return false;

    QStringList aFile;
    QStringList aSaltati;
    for (const QString& strElemento : aElementi) {
        const QFileInfo info(strElemento);
        // A missing item counts as a folder, and a missing folder is reported as skipped.
        if (info.isDir() || !info.exists())
            aFile << CKerboDoc::FileDellaCartella(strCartella + QLatin1Char('/') + UltimoComponente(strElemento),
                                                  &aSaltati);
        else
            aFile << strElemento;
    }
    CEsitoOperazione esito = doc.AggiungiFile(aFile, true, strCartella, false);
    for (const QString& strSaltato : std::as_const(aSaltati))
        esito.AggiungiFallimento({strSaltato, CausaFallimento::Saltato, {}});
    NascondiAttesa();
    if (!esito && !esito.FileNonLetti().isEmpty()) {
        QString strTesto = Testo(61342);
        for (const QString& strFallito : esito.FileNonLetti())
            strTesto += strFallito + QLatin1Char('\n');
        ui.messageBox(platform::MessageIcon::Error, Didascalia(), strTesto);
    }
    return esito.Riuscita();
}

bool CKerboApp::VerboArchiviaPathInvia(const QString& strRiga)
{
    const bool bArchiviato = VerboArchiviaPath(strRiga);
    const QString strArchivio = LeggiCampo(strRiga, 1) + QLatin1Char('/') + LeggiCampo(strRiga, 2);
    // With no mail program the command has nothing to open; it says nothing of its own.
    if (platform::Shell::current().canSendMail() && QFileInfo::exists(strArchivio))
        return platform::Shell::current().sendMail(strArchivio) && bArchiviato;
    return bArchiviato;
}

bool CKerboApp::SpostaSuFloppy(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuFloppy();
}

bool CKerboApp::SpostaSuDisco(CKerboDoc& doc)
{
    return CSpostamentoFloppy(doc).SuDisco();
}

bool CKerboApp::VerboSposta2HD(const QString& strRiga)
{
    CKerboDoc doc;
    return ApriPerVerbo(doc, LeggiCampo(strRiga, 1), 0) && SpostaSuDisco(doc);
}

bool CKerboApp::VerboSposta2Floppy(const QString& strRiga)
{
    CKerboDoc doc;
    return ApriPerVerbo(doc, LeggiCampo(strRiga, 1), 0) && SpostaSuFloppy(doc);
}
