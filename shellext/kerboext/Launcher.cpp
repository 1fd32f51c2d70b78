#include "Launcher.h"

#include "FileManagerHooks.h"
#include "HostedContextMenu.h"
#include "PopupMenuDialog.h"
#include "ShellBitmap.h"
#include "StringTable.h"
#include "UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int stringaModulo = 100;    // "KerboExt"
constexpr int stringaProdotto = 101;  // "Lumvane Kerbo"

bool isAddress(const QString& argument)
{
    // A scheme is a letter, then letters, digits, plus, dot or minus, up to a colon. "A:\x.zip"
    // matches too, which is why localPath() tests for a drive path first.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return address.match(argument).hasMatch() && !argument.startsWith(QLatin1Char('/'));
}

bool isDrivePath(const QString& argument)
{
    // The size test guards the three at() calls. "A:x.zip" has no backslash in third place and so
    // does not count as a drive path.
    return argument.size() >= 3 && argument.at(1) == QLatin1Char(':') && argument.at(2) == QLatin1Char('\\') &&
           argument.at(0).isLetter();
}

}  // namespace

Launcher::Launcher(LauncherOptions options) : m_options(std::move(options)) {}

QString Launcher::usage()
{
    const StringTable& testi = StringTable::kerboext();
    return testi.text(stringaModulo) + QStringLiteral(": il menu \"") + testi.text(stringaProdotto) +
           QStringLiteral("\" dei file manager.\n"
                          "\n"
                          "Uso:\n"
                          "  kerboext [--place CARTELLA] [--] PERCORSO...\n"
                          "      mostra il menu dove si trova il puntatore; la voce scelta avvia Kerbo\n"
                          "  kerboext --list [--place CARTELLA] [--] PERCORSO...\n"
                          "      scrive una riga per voce: NUMERO<TAB>TESTO<TAB>AIUTO<TAB>RIGA DI COMANDO\n"
                          "  kerboext --items [--place CARTELLA] [--] PERCORSO...\n"
                          "      per le estensioni dei file manager: il sottomenu e le sue voci, ognuna in\n"
                          "      cinque campi NUMERO, TESTO, AIUTO, IMMAGINE, RIGA DI COMANDO chiusi da un\n"
                          "      byte zero; il primo è il sottomenu, con NUMERO e RIGA vuoti\n"
                          "  kerboext --invoke N [--place CARTELLA] [--] PERCORSO...\n"
                          "      esegue la voce numero N\n"
                          "  kerboext --tip FILE\n"
                          "      scrive il suggerimento mostrato sul file\n"
                          "  kerboext --register\n"
                          "      registra l'estensione e installa i menu nei file manager\n"
                          "  kerboext --unregister\n"
                          "      toglie la registrazione e i menu dai file manager\n"
                          "  kerboext --help\n"
                          "      questo aiuto\n"
                          "\n"
                          "--place CARTELLA  la cartella in cui agire: quella mostrata dal file manager,\n"
                          "                  o quella su cui si sono trascinati gli elementi.\n"
                          "Uscita: 0 riuscito, 1 non riuscito, 2 uso errato.\n");
}

QString Launcher::localPath(const QString& argument)
{
    if (argument.isEmpty())
        return {};
    if (isDrivePath(argument))
        return argument;
    if (isAddress(argument)) {
        const QUrl url(argument);
        return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
    }
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}

QString Launcher::placeLocation(const QString& argument)
{
    // Unlike localPath(), this keeps an address as given, file: included. A drive path matches
    // isAddress() as well and so passes through unchanged.
    if (argument.isEmpty() || isAddress(argument))
        return argument;
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}

QStringList Launcher::selection() const
{
    QStringList paths;
    // One path per argument, in order: an address that is not local leaves an empty string in its
    // position instead of being dropped.
    for (const QString& argument : m_options.paths)
        paths.append(localPath(argument));
    return paths;
}

void Launcher::print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int Launcher::fail(const QString& message)
{
    std::fputs(("kerboext: " + message + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 1;
}

int Launcher::run()
{
    using Command = LauncherOptions::Command;
    if (m_options.command == Command::Help) {
        print(usage());
        return 0;
    }
    if (!m_host.load())
        return fail(m_host.errorString());
    switch (m_options.command) {
    case Command::List:
        return list();
    case Command::Items:
        return items();
    case Command::Invoke:
        return invoke();
    case Command::Popup:
        return popup();
    case Command::Tip:
        return tip();
    case Command::Register:
        return registration(true);
    case Command::Unregister:
        return registration(false);
    case Command::Help:
        break;
    }
    return 0;
}

int Launcher::list()
{
    HostedContextMenu menu(m_host);
    // The result is not needed: when open() fails no entry has been added yet, so nothing is
    // printed and the status is 0.
    menu.open(placeLocation(m_options.place), selection());
    for (const HostedContextMenu::Entry& entry : menu.entries()) {
        // The three texts go in with a single arg() call, so a "%4" inside a file name is not
        // taken for a placeholder.
        print(QStringLiteral("%1\t%2\t%3\t%4\n").arg(entry.offset).arg(entry.text, entry.helpText, entry.verbLine));
    }
    return 0;
}

QString Launcher::pictureFile(HBITMAP picture)
{
    if (!picture)
        return {};
    const QString file =
        QStringLiteral("%1/icone/%2.png").arg(QCoreApplication::applicationDirPath()).arg(picture->resource());
    return QFileInfo::exists(file) ? file : QString();
}

int Launcher::items()
{
    // Only a file manager's own extension asks for the menu this way: a hook of ours that it
    // has replaced would show the menu twice.
    FileManagerHooks(QCoreApplication::applicationFilePath()).RemoveSuperseded();
    HostedContextMenu menu(m_host);
    menu.open(placeLocation(m_options.place), selection());
    if (menu.entries().isEmpty())
        return 0;
    QByteArray records;
    auto field = [&records](const QString& text) { records += text.toUtf8() + '\0'; };
    field({});
    field(menu.title());
    field(menu.title());
    field(pictureFile(menu.titlePicture()));
    field({});
    for (const HostedContextMenu::Entry& entry : menu.entries()) {
        field(QString::number(entry.offset));
        field(entry.text);
        field(entry.helpText);
        field(pictureFile(entry.picture));
        field(entry.verbLine);
    }
    std::fwrite(records.constData(), 1, static_cast<std::size_t>(records.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int Launcher::invoke()
{
    HostedContextMenu menu(m_host);
    menu.open(placeLocation(m_options.place), selection());
    // This also covers an open() that got no context menu, because invoke() then returns
    // E_INVALIDARG.
    if (FAILED(menu.invoke(m_options.invokeOffset)))
        return fail(QStringLiteral("il menu non ha la voce %1").arg(m_options.invokeOffset));
    return 0;
}

int Launcher::popup()
{
    platform::UiService& ui = platform::UiService::current();
    const QString platformName = QGuiApplication::platformName();
    // These platforms have no screen, which matters when a person has to choose; an unattended
    // service answers without one.
    if (ui.isInteractive() && (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal")))
        return fail(QStringLiteral("nessuno schermo su cui mostrare il menu"));
    HostedContextMenu contextMenu(m_host);
    contextMenu.open(placeLocation(m_options.place), selection());
    if (contextMenu.entries().isEmpty())
        return 0;
    // The entries are copied but their pictures still belong to contextMenu, which is declared
    // earlier and therefore outlives the dialog.
    PopupMenuDialog popupMenu(StringTable::kerboext().text(stringaProdotto), contextMenu.entries());
    const int chosen = ui.runDialog(popupMenu);
    // Tested before the cast, since -1 would turn into the offset 4294967295.
    if (chosen == PopupMenuDialog::noChoice)
        return 0;
    if (FAILED(contextMenu.invoke(static_cast<UINT>(chosen))))
        return fail(QStringLiteral("il menu non ha la voce %1").arg(chosen));
    return 0;
}

int Launcher::tip()
{
    IPersistFile* file = nullptr;
    if (FAILED(m_host.createObject(IID_IPersistFile, reinterpret_cast<void**>(&file))))
        return fail(QStringLiteral("l'estensione non dà suggerimenti"));
    // constFirst() needs a non-empty list; the option parser guarantees exactly one path for
    // --tip.
    const QString path = localPath(m_options.paths.constFirst());
    file->Load(reinterpret_cast<LPCOLESTR>(path.utf16()), 0);
    IQueryInfo* info = nullptr;
    HRESULT hr = file->QueryInterface(IID_IQueryInfo, reinterpret_cast<void**>(&info));
    // The IQueryInfo pointer holds its own reference to the object, so this one can go before the
    // tip is read, and must go on failure too.
    file->Release();
    if (FAILED(hr))
        return fail(QStringLiteral("l'estensione non dà suggerimenti"));
    LPWSTR text = nullptr;
    hr = info->GetInfoTip(0, &text);
    info->Release();
    if (FAILED(hr) || !text)
        return fail(QStringLiteral("nessun suggerimento per %1").arg(path));
    print(QString::fromUtf16(text) + QLatin1Char('\n'));
    // GetInfoTip leaves the string to its caller; fromUtf16() has already copied it.
    CoTaskMemFree(text);
    return 0;
}

int Launcher::registration(bool install)
{
    const HRESULT hr = install ? m_host.registerServer() : m_host.unregisterServer();
    if (SUCCEEDED(hr))
        return 0;
    const QString what = install ? QStringLiteral("registrazione") : QStringLiteral("rimozione della registrazione");
    // The cast to unsigned makes a failure code print as its eight hexadecimal digits, such as
    // 80004005, and not as a negative number.
    const QString code = QStringLiteral("%1").arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'));
    return fail(QStringLiteral("%1 non riuscita (0x%2)").arg(what, code));
}
