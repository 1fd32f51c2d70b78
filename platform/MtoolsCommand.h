#pragma once

#include "FloppyStatus.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// One run of an mtools program (mcopy, mdel, mdir, minfo, mlabel) with an argv, never a shell,
// and no input: a question it would ask is answered as closed. MTOOLSRC names the configuration
// when one is given, else the user's own applies. Messages come in English and names in UTF-8
// whatever the desktop's locale, so they read the same everywhere.
class MtoolsCommand {
public:
    MtoolsCommand(QString tool, QStringList arguments, QString configuration);

    // True when the program ran and exited 0. On the window's thread the window keeps being
    // painted meanwhile (a real floppy takes its time), without taking the user's input.
    bool run();

    const QByteArray& output() const { return m_output; }
    // What the program said on its error output, or why it could not run.
    const QString& errors() const { return m_errors; }
    // The failure of the last run, read from its messages; writing tells a write-protected disk
    // from one that cannot be reached.
    FloppyStatus failure(bool writing) const { return classify(m_errors, writing); }

    static FloppyStatus classify(const QString& messages, bool writing);

private:
    QString m_tool;
    QStringList m_arguments;
    QString m_configuration;
    QByteArray m_output;
    QString m_errors;
};

}  // namespace platform
