#include "LauncherOptions.h"

#include <algorithm>
#include <iterator>

namespace {

struct CommandOption {
    const char* name;
    LauncherOptions::Command command;
};

constexpr CommandOption commandOptions[] = {
    {"--list", LauncherOptions::Command::List},         {"--items", LauncherOptions::Command::Items},
    {"--invoke", LauncherOptions::Command::Invoke},     {"--tip", LauncherOptions::Command::Tip},
    {"--register", LauncherOptions::Command::Register}, {"--unregister", LauncherOptions::Command::Unregister},
};

bool takesSelection(LauncherOptions::Command command)
{
    using Command = LauncherOptions::Command;
    return command == Command::Popup || command == Command::List || command == Command::Items ||
           command == Command::Invoke;
}

// The rules between the options, once they are all read.
QString checkCombination(const LauncherOptions& options, bool placeGiven)
{
    using Command = LauncherOptions::Command;
    if (takesSelection(options.command))
        return options.paths.isEmpty() ? QStringLiteral("nessun file o cartella indicato") : QString();
    // Tip, Register and Unregister are what is left from here on, and none of them acts in a
    // folder.
    if (placeGiven)
        return QStringLiteral("--place vale solo con un menu");
    if (options.command == Command::Tip)
        return options.paths.size() == 1 ? QString() : QStringLiteral("--tip vuole un solo file");
    return options.paths.isEmpty() ? QString() : QStringLiteral("questo comando non vuole file");
}

}  // namespace

LauncherOptions LauncherOptions::parse(const QStringList& arguments)
{
    LauncherOptions options;
    bool commandGiven = false;
    bool placeGiven = false;
    bool optionsEnded = false;
    auto fail = [&options](const QString& reason) {
        options.error = reason;
        return options;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A lone "-" counts as a path. After "--" everything does, so "-- -x.zip" selects a file
        // named "-x.zip".
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.paths.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help drops what was read before it and ignores what follows, but a mistake found earlier
        // has already returned.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.command = Command::Help;
            options.error.clear();
            options.paths.clear();
            return options;
        }
        const bool takesValue = argument == QLatin1String("--place") || argument == QLatin1String("--invoke") ||
                                argument == QLatin1String("--tip");
        // Checked before the index moves on, so each at(++i) below stays in range.
        if (takesValue && i + 1 >= arguments.size())
            return fail(QStringLiteral("manca il valore di %1").arg(argument));
        if (argument == QLatin1String("--place")) {
            if (placeGiven)
                return fail(QStringLiteral("--place indicato due volte"));
            placeGiven = true;
            // The value is taken whatever it looks like: "--place --help" names a folder "--help".
            options.place = arguments.at(++i);
            continue;
        }
        const auto* found =
            std::find_if(std::begin(commandOptions), std::end(commandOptions),
                         [&argument](const CommandOption& option) { return argument == QLatin1String(option.name); });
        if (found == std::end(commandOptions))
            return fail(QStringLiteral("opzione sconosciuta: %1").arg(argument));
        if (commandGiven)
            return fail(QStringLiteral("indicare un solo comando"));
        commandGiven = true;
        options.command = found->command;
        if (options.command == Command::Invoke) {
            bool isNumber = false;
            const QString& value = arguments.at(++i);
            const uint offset = value.toUInt(&isNumber);
            // toUInt() rejects an empty text, letters and "-1"; of the numbers, 65535 passes and
            // 65536 does not.
            if (!isNumber || offset > 0xFFFF)
                return fail(QStringLiteral("numero di voce non valido: %1").arg(value));
            options.invokeOffset = offset;
        } else if (options.command == Command::Tip) {
            // The file joins the ordinary paths, so "--tip a.zip b.zip" ends with two of them and
            // checkCombination() refuses it.
            options.paths.append(arguments.at(++i));
        }
    }
    options.error = checkCombination(options, placeGiven);
    return options;
}
