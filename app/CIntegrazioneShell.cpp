/*
 * Ties the program to ".zip" files through the class registry, a desktop entry with its MIME
 * default, a template file and a "Send To" shortcut. IntegrazioneAvvio is the path at start: it
 * looks at the current class, asks if it has to, records the outcome in the settings, and then
 * brings the program path and the shortcut into line. AssociaZip does the association itself,
 * registry first and desktop afterwards, and can also be called alone. RegistraTipoDocumento is a
 * separate route with its own type name. The methods share only the program path, and the registry
 * and files are read afresh on each call.
 */
#include "CIntegrazioneShell.h"

#include "CConfermaAssociazioneSenzaFinestra.h"
#include "CFileTypeAccess.h"
#include "CLVRegistro.h"
#include "CShellLink.h"
#include "DesktopEntry.h"
#include "MimeAppsList.h"
#include "UiService.h"
#include "XdgKeyFile.h"
#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int radiceClassi = 77;
const QString chiaveImpostazioni = QStringLiteral("Software\\Lumvane\\Kerbo\\Impostazioni");
// Both this name and tipoDocumento contain "Kerbo", which is what IntegrazioneAvvio looks for in
// the class of ".zip"; a new name without it would bring the question back.
const QString progId = QStringLiteral("Kerbo.Archivio.Zip");
const QString tipoDocumento = QStringLiteral("ArchivioKerbo");
// Serves both as the file name of the entry and as the id given to the MIME default, so the two
// cannot drift apart.
const QString idVoceDesktop = QStringLiteral("kerbo.desktop");

QString ValorePredefinitoClasse(const QString& strChiave)
{
    // Opened without creating, so that a lookup leaves no key behind. A key that cannot be opened
    // and an empty value both come back as an empty string.
    CLVRegistro registro;
    registro.SetRoot(radiceClassi);
    if (!registro.Open(strChiave, false))
        return {};
    return registro.ReadString(QString(), false);
}

void ScriviClasse(const QString& strChiave, const QString& strNome, const QString& strDati)
{
    // When the key cannot be created nothing is written, and the caller is not told.
    CLVRegistro registro;
    registro.SetRoot(radiceClassi);
    if (registro.Create(strChiave))
        registro.WriteString(strNome, strDati);
}

// The program of an Exec= value: its first argument, quoted ("...") when it holds blanks.
QString PrimoArgomento(const QString& strEsegui)
{
    // Without quotes the first blank ends the program: "/usr/bin/kerbo %f" gives "/usr/bin/kerbo".
    if (!strEsegui.startsWith(QLatin1Char('"')))
        return strEsegui.section(QLatin1Char(' '), 0, 0);
    QString strArgomento;
    // Starts after the opening quote and stops at the closing one, so blanks in between are kept:
    // "/opt/my apps/kerbo" in quotes, followed by %f, gives /opt/my apps/kerbo.
    for (qsizetype i = 1; i < strEsegui.size(); ++i) {
        const QChar c = strEsegui.at(i);
        if (c == QLatin1Char('"'))
            return strArgomento;
        // A backslash makes the next character literal, so an escaped quote does not end the
        // argument.
        if (c == QLatin1Char('\\') && i + 1 < strEsegui.size())
            strArgomento += strEsegui.at(++i);
        else
            strArgomento += c;
    }
    // The closing quote is missing: the empty result makes AvviaQuestoProgramma answer false.
    return {};
}

}  // namespace

CIntegrazioneShell::CIntegrazioneShell(QString strProgramma) : m_strProgramma(std::move(strProgramma)) {}

QString CIntegrazioneShell::Comando() const
{
    // The %1 stays in the text as the placeholder for the file, and its quotes keep a path with
    // blanks in one argument.
    return m_strProgramma + QStringLiteral(" \"%1\"");
}

QString CIntegrazioneShell::CartellaProgramma() const
{
    // Ends with a slash, so callers append a file name directly: "/opt/kerbo/kerbo" gives
    // "/opt/kerbo/".
    return QFileInfo(m_strProgramma).absolutePath() + QLatin1Char('/');
}

QString CIntegrazioneShell::PercorsoCollegamentoInviaA()
{
    return platform::XdgPaths::sendToFolder() + QStringLiteral("/Lumvane Kerbo.desktop");
}

QString CIntegrazioneShell::PercorsoVoceDesktop()
{
    return platform::XdgPaths::dataHome() + QStringLiteral("/applications/") + idVoceDesktop;
}

void CIntegrazioneShell::IntegrazioneAvvio(DomandaAssociazione chiediAssociazione)
{
    // 1-3. The association, asked for unless the user said not to.
    const QString strClasse = ValorePredefinitoClasse(QStringLiteral(".zip"));
    CLVRegistro impostazioni;
    // Created when missing: on the very first start the answer must still be kept.
    impostazioni.Open(chiaveImpostazioni, true);
    // Already Kerbo's, under either type name: nothing is asked and the association is not written
    // again; only the setting is brought up to date.
    if (strClasse.contains(QStringLiteral("Kerbo"))) {
        impostazioni.WriteDWORD(QStringLiteral("AssociaZip"), 1);
    } else {
        std::int32_t nNonMostrare = impostazioni.ReadDWORD(QStringLiteral("NonMostrareAssociazioni"), true, 0);
        // Stays No when the question is suppressed, so such a start neither associates nor leaves
        // AssociaZip at 1.
        platform::Answer risposta = platform::Answer::No;
        if (nNonMostrare == 0) {
            // Without a handler from the caller the windowless question is used, so this path
            // needs no widgets.
            bool bNonMostrare = false;
            (chiediAssociazione ? chiediAssociazione : CConfermaAssociazioneSenzaFinestra::Chiedi)(&risposta,
                                                                                                   &bNonMostrare);
            nNonMostrare = bNonMostrare ? 1 : 0;
        }
        // The state of the box is kept whatever the answer was; a stored value that suppressed the
        // question is written back unchanged.
        impostazioni.WriteDWORD(QStringLiteral("NonMostrareAssociazioni"), nNonMostrare);
        if (risposta == platform::Answer::Yes) {
            AssociaZip();
            impostazioni.WriteDWORD(QStringLiteral("AssociaZip"), 1);
        } else {
            impostazioni.WriteDWORD(QStringLiteral("AssociaZip"), 0);
        }
    }

    // 4. The program path the file-manager extension starts.
    {
        CLVRegistro kerbo;
        kerbo.Open(QStringLiteral("SOFTWARE\\Lumvane\\Kerbo"), false);
        kerbo.ReadString(QStringLiteral("PathExe"), true);
        kerbo.WriteString(QStringLiteral("PathExe"), m_strProgramma);
    }

    // 5. The shortcut follows the setting.
    if (impostazioni.ReadDWORD(QStringLiteral("NelSendTo"), true, 0) != 0)
        CreaCollegamentoInviaA();
    else
        RimuoviCollegamentoInviaA();
}

void CIntegrazioneShell::AssociaZip()
{
    CFileTypeAccess tipo;
    tipo.ClearAllData();
    tipo.m_strExtension = QStringLiteral("ZIP");
    tipo.m_strShellOpenCommand = Comando();
    tipo.m_strDocumentDescription = QStringLiteral("File Kerbo");
    tipo.m_strDocumentClassName = progId;
    tipo.m_strDocumentDefaultIcon = m_strProgramma + QStringLiteral(",0");
    tipo.RegSetAllInfo();

    // FileName under ShellNew names the file Windows copies for a new document, here the same
    // newzip.dat that CopiaModelloNuovoZip uses.
    ScriviClasse(QStringLiteral(".zip\\ShellNew"), QStringLiteral("FileName"),
                 CartellaProgramma() + QStringLiteral("newzip.dat"));

    ProiettaAssociazioneSulDesktop();
    CopiaModelloNuovoZip();
}

bool CIntegrazioneShell::AvviaQuestoProgramma(const QString& strVoce) const
{
    const platform::XdgKeyFile voce = platform::XdgKeyFile::load(strVoce);
    QString strComando = PrimoArgomento(voce.value(QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
    // A bare name such as "kerbo" is looked up in PATH, as a launcher would do.
    if (!strComando.startsWith(QLatin1Char('/')))
        strComando = QStandardPaths::findExecutable(strComando);
    // Canonical paths resolve links, so an Exec of /usr/bin/kerbo matches when that is a link to
    // this program. A file that does not exist has an empty canonical path, hence the test for
    // empty: two missing files must not count as equal.
    const QString strNostro = QFileInfo(m_strProgramma).canonicalFilePath();
    return !strComando.isEmpty() && !strNostro.isEmpty() && QFileInfo(strComando).canonicalFilePath() == strNostro;
}

QString CIntegrazioneShell::VoceInstallata() const
{
    // Unset and empty are treated alike and replaced by the default folders of the XDG base
    // directory specification.
    QString strCartelle = qEnvironmentVariable("XDG_DATA_DIRS");
    if (strCartelle.isEmpty())
        strCartelle = QStringLiteral("/usr/local/share:/usr/share");
    // Folders are tried in their order and the first match wins. Empty parts are skipped, since
    // they would lead to "/applications/" at the root.
    for (const QString& strCartella : strCartelle.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString strVoce = strCartella + QStringLiteral("/applications/") + idVoceDesktop;
        if (AvviaQuestoProgramma(strVoce))
            return strVoce;
    }
    return {};
}

void CIntegrazioneShell::ProiettaAssociazioneSulDesktop()
{
    // The package's own entry is what the menus show: a copy of ours would hide it, and stay
    // behind when the package goes. One an older Kerbo wrote for this program goes.
    if (!VoceInstallata().isEmpty()) {
        // An entry of the same name that starts some other program is left in place.
        if (AvviaQuestoProgramma(PercorsoVoceDesktop()))
            QFile::remove(PercorsoVoceDesktop());
    } else {
        platform::DesktopEntry voce;
        voce.name = QStringLiteral("Lumvane Kerbo");
        voce.genericName = QStringLiteral("Gestione degli archivi Zip");
        voce.comment = QStringLiteral("Apre, estrae e crea archivi Zip");
        voce.keywords = {QStringLiteral("zip"), QStringLiteral("archivio"), QStringLiteral("estrai"),
                         QStringLiteral("comprimi")};
        voce.categories = {QStringLiteral("Utility"), QStringLiteral("Archiving"), QStringLiteral("Compression"),
                           QStringLiteral("Qt")};
        voce.program = m_strProgramma;
        voce.tryExec = true;
        voce.fieldCode = QStringLiteral("%f");
        voce.icon = QStringLiteral("kerbo");
        voce.mimeTypes = {QStringLiteral("application/zip")};
        // If the entry cannot be saved the default is not touched, so zip files are not pointed at
        // an entry that was not written.
        if (!voce.save(PercorsoVoceDesktop()))
            return;
    }
    // Reached in both cases: the installed entry and the one written here share the same id.
    platform::MimeAppsList::setDefault(QStringLiteral("application/zip"), idVoceDesktop);
}

void CIntegrazioneShell::CopiaModelloNuovoZip()
{
    const QString strModelli = platform::XdgPaths::templatesFolder();
    if (strModelli.isEmpty() || !QFileInfo(strModelli).isDir())
        return;
    const QString strDestinazione = strModelli + QStringLiteral("/Nuovo Zip.zip");
    // An existing template is kept, so one the user has changed survives further calls; one that
    // was deleted is copied again.
    if (QFileInfo::exists(strDestinazione))
        return;
    QFile::copy(CartellaProgramma() + QStringLiteral("newzip.dat"), strDestinazione);
}

bool CIntegrazioneShell::CreaCollegamentoInviaA()
{
    // Without a program path the shortcut would have no target.
    if (m_strProgramma.isEmpty())
        return false;
    CShellLinkInfo info;
    info.m_sTarget = m_strProgramma;
    info.m_sDescription = QStringLiteral("Lumvane Kerbo");
    info.m_sWorkingDirectory = m_strProgramma;
    info.m_sIconLocation = m_strProgramma;
    info.m_nIconIndex = 0;
    CShellLink collegamento;
    collegamento.SetShellLinkInfo(info);
    return collegamento.Save(PercorsoCollegamentoInviaA());
}

bool CIntegrazioneShell::RimuoviCollegamentoInviaA()
{
    // Also false when there was no shortcut to remove, so false alone does not mean a failure.
    return QFile::remove(PercorsoCollegamentoInviaA());
}

void CIntegrazioneShell::RegistraTipoDocumento()
{
    const QString strApri = Comando();
    ScriviClasse(tipoDocumento, QString(), QStringLiteral("Archivio Kerbo"));
    ScriviClasse(tipoDocumento + QStringLiteral("\\DefaultIcon"), QString(), m_strProgramma + QStringLiteral(",0"));
    ScriviClasse(tipoDocumento + QStringLiteral("\\shell\\open\\command"), QString(), strApri);
    ScriviClasse(tipoDocumento + QStringLiteral("\\shell\\open\\ddeexec"), QString(), QStringLiteral("[open(\"%1\")]"));
    ScriviClasse(tipoDocumento + QStringLiteral("\\shell\\print\\command"), QString(),
                 m_strProgramma + QStringLiteral(" /p \"%1\""));
    ScriviClasse(tipoDocumento + QStringLiteral("\\shell\\printto\\command"), QString(),
                 m_strProgramma + QStringLiteral(" /pt \"%1\" \"%2\" \"%3\" \"%4\""));

    // ".zip" is claimed only when it has no class yet or already names this type.
    const QString strClasse = ValorePredefinitoClasse(QStringLiteral(".zip"));
    // With "Kerbo.Archivio.Zip" or another program's class neither test holds, and ".zip" keeps
    // what it has; the type's own keys above are written in any case.
    if (strClasse.isEmpty() || strClasse == tipoDocumento) {
        ScriviClasse(QStringLiteral(".zip"), QString(), tipoDocumento);
        ScriviClasse(QStringLiteral(".zip\\ShellNew"), QStringLiteral("NullFile"), QString());
    }
}
