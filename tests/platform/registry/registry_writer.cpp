// A second process for the store's tests:
//   registry_writer FOLDER values PREFIX COUNT   writes PREFIX0..PREFIX<COUNT-1> one change at a time
//   registry_writer FOLDER grow                  adds V<n> values one at a time until killed,
//                                                behind a large value that makes each write slow
#include "Registry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

namespace {

const QString testKey = QStringLiteral("Software\\Prova");

// Each round makes two separate changes: the numbered value, then "Ultimo" rewritten with the
// prefix. Writers with different prefixes add distinct numbered names but share "Ultimo", which
// ends up holding the prefix of whichever wrote it last. A failed change stops the run with 1.
int writeValues(Registry& registry, const QString& prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!registry.setValue(RegistryRoot::CurrentUser, testKey, prefix + QString::number(i),
                               RegistryValue::dword(static_cast<std::uint32_t>(i))) ||
            !registry.setValue(RegistryRoot::CurrentUser, testKey, QStringLiteral("Ultimo"),
                               RegistryValue::string(prefix))) {
            return 1;
        }
    }
    return 0;
}

int growUntilKilled(Registry& registry)
{
    if (!registry.value(RegistryRoot::CurrentUser, testKey, QStringLiteral("Zavorra"))) {
        // 262144 bytes holding 0 to 250 over and over.
        QByteArray ballast(256 * 1024, '\0');
        for (qsizetype i = 0; i < ballast.size(); ++i)
            ballast[i] = static_cast<char>(i % 251);
        registry.setValue(RegistryRoot::CurrentUser, testKey, QStringLiteral("Zavorra"),
                          RegistryValue{platform::RegBinary, ballast});
    }
    // Counts the names already stored, less "Zavorra". With "Zavorra", V0, V1 and V2 present, that
    // is 4 - 1 = 3, so a restarted writer carries on at V3 and overwrites nothing.
    auto next = static_cast<std::uint32_t>(registry.valueNames(RegistryRoot::CurrentUser, testKey).size() - 1);
    std::puts("pronto");
    // Output to a pipe is held in a buffer, and the loop below has no normal end that would flush
    // it.
    std::fflush(stdout);
    for (;;) {
        if (!registry.setValue(RegistryRoot::CurrentUser, testKey, QStringLiteral("V") + QString::number(next),
                               RegistryValue::dword(next)))
            return 1;
        ++next;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    Registry registry(arguments.at(1));
    // The program's own name counts too, so "values" needs exactly 5. A COUNT that is no number
    // becomes 0 and writes nothing.
    if (arguments.at(2) == QLatin1String("values") && arguments.size() == 5)
        return writeValues(registry, arguments.at(3), arguments.at(4).toInt());
    if (arguments.at(2) == QLatin1String("grow"))
        return growUntilKilled(registry);
    return 2;
}
