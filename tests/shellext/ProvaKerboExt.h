#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// kerboext run as a file manager runs it, the settings KerboExt reads, and a stand-in for
// Kerbo that records how it was started.

struct EsecuzioneKerboExt {
    int nUscita = -1;  // -1: it crashed or had to be killed
    QString strUscita;
    QString strErrori;

    QStringList Righe() const { return strUscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

QString ProgrammaKerboExt();
QString LibreriaKerboExt();

EsecuzioneKerboExt EseguiKerboExt(const QStringList& aArgomenti,
                                  const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
                                  const QString& strCartella = QString());

// `UsaShellExt` and `ShellSmart` under "Impostazioni": a missing value is removed.
void ImpostaEstensione(std::optional<int> nUsaShellExt, std::optional<int> nShellSmart);
void ImpostaPathExe(const QString& strProgramma);

// A program in strCartella that writes the arguments it was started with into a file there.
class RegistratoreAvvio {
public:
    explicit RegistratoreAvvio(QString strCartella);

    const QString& Programma() const { return m_strProgramma; }
    // The arguments of the start, waiting for it up to nAttesaMs; none when nothing started.
    std::optional<QStringList> Argomenti(int nAttesaMs = 10000) const;

private:
    QString m_strCartella;
    QString m_strProgramma;
};
