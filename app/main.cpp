// kerbo: what the run needs is asked before anything else. A verb line that shows no window, run
// with nobody at a screen (the file manager's, unattended or without a display), is carried out
// here on Qt's core alone, so it pays no window system or fonts; anything else is the program
// with windows, libKerboFinestre.so beside this one, loaded only then.

#include "CAmbienteEsecuzione.h"
#include "CAvvioProcesso.h"
#include "CCodificaNomi.h"
#include "CKerboAppSenzaFinestre.h"
#include "UiService.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>

namespace {

int Stampa(std::FILE* pFlusso, const QString& strTesto, int nUscita)
{
    std::fputs(strTesto.toLocal8Bit().constData(), pFlusso);
    return nUscita;
}

int EseguiSenzaFinestre(int argc, char* argv[], const QStringList& aArgomenti, bool bNonPresidiato, bool bSenzaSchermo)
{
    // The compressing threads free buffers of up to a file's size. Left to itself, the allocator
    // raises its threshold for mapping a block of its own to the largest freed one, and then keeps
    // that much freed memory in every thread's arena; a fixed threshold gives blocks of 1 MiB and
    // more back to the system when freed, as fast.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // An arena per thread keeps the most that thread's pieces ever held; a few arenas shared by
    // all of them hold about what the pieces hold together, and are still seldom waited for.
    ::mallopt(M_ARENA_MAX, 4);
    const QCoreApplication applicazione(argc, argv);
    const CAmbienteEsecuzione ambiente(bNonPresidiato, bSenzaSchermo);
    CKerboAppSenzaFinestre app(aArgomenti);
    app.InitInstance();
    const int nUscita = app.CodiceUscita();
    app.ExitInstance();
    return nUscita;
}

// The program with windows, from the folder this program lies in.
int EseguiConFinestre(int argc, char* argv[])
{
    const QString strLibreria =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath() +
        QStringLiteral("/libKerboFinestre.so");
    void* pLibreria = ::dlopen(QFile::encodeName(strLibreria).constData(), RTLD_NOW | RTLD_LOCAL);
    using Ingresso = int (*)(int, char**);
    const auto pIngresso = pLibreria ? reinterpret_cast<Ingresso>(::dlsym(pLibreria, "KerboFinestre")) : nullptr;
    if (!pIngresso)
        return Stampa(stderr,
                      QStringLiteral("kerbo: le finestre di Lumvane Kerbo (%1) non si caricano: %2\n")
                          .arg(strLibreria, QString::fromLocal8Bit(::dlerror())),
                      CKerboAppSenzaFinestre::UscitaFallita);
    // Left loaded: its objects live until the process ends.
    return pIngresso(argc, argv);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Asked before Qt starts: the usage and the version need no display, and a window that
    // nobody can see must not wait for a person.
    QStringList aArgomenti;
    for (int i = 1; i < argc; ++i)
        aArgomenti << QString::fromLocal8Bit(argv[i]);
    QString strErrore;
    if (!CCodificaNomi::OpzioneDaArgomenti(aArgomenti, strErrore))
        return Stampa(stderr, strErrore, CKerboAppSenzaFinestre::UscitaRigaErrata);
    const CAvvioProcesso avvio(aArgomenti);
    if (avvio.Tipo() == CAvvioProcesso::Richiesta::Uso)
        return Stampa(stdout, CAvvioProcesso::TestoUso(), 0);
    if (avvio.Tipo() == CAvvioProcesso::Richiesta::Versione)
        return Stampa(stdout, CAvvioProcesso::TestoVersione(), 0);
    const bool bNonPresidiato = platform::UnattendedUiService::requestedByEnvironment();
    const bool bSenzaSchermo = !CAvvioProcesso::DisplayDisponibile();
    if (bSenzaSchermo && avvio.Interattivo())
        return Stampa(stderr, CAvvioProcesso::TestoSenzaDisplay(), CKerboAppSenzaFinestre::UscitaFallita);
    if ((bNonPresidiato || bSenzaSchermo) && CKerboAppSenzaFinestre::RigaSenzaFinestre(aArgomenti))
        return EseguiSenzaFinestre(argc, argv, aArgomenti, bNonPresidiato, bSenzaSchermo);
    // Nothing waits for a person in an unattended run or a verb line with no screen, and
    // nothing is drawn on a screen.
    if ((bNonPresidiato || bSenzaSchermo) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return EseguiConFinestre(argc, argv);
}
