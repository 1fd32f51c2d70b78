#pragma once

#include <QByteArray>
#include <QStringList>

#include <QList>
#include <QString>
#include <cstdint>

// Small archives made on the spot for the tests.
struct VoceProva {
    VoceProva(QString nome, QByteArray dati = {}, QString commento = {}, int livello = -1, std::uint32_t attributi = 0)
        : strNome(std::move(nome)), contenuto(std::move(dati)), strCommento(std::move(commento)), nLivello(livello),
          nAttributi(attributi)
    {
    }

    QString strNome;  // "\\" or "/" between folders; a trailing separator: a directory entry
    QByteArray contenuto;
    QString strCommento;
    int nLivello = -1;  // 0 stores
    std::uint32_t nAttributi = 0;
};

namespace ArchivioProva {

// Writes the archive at strPercorso (replacing a file there); with a password every entry is
// encrypted, with AES-256 when bAes is set. An archive comment may be given.
bool Crea(const QString& strPercorso, const QList<VoceProva>& aVoci, const QString& strPassword = {},
          const QString& strCommento = {}, bool bAes = false);
// The same written by another tool (Python's zipfile), as made on the given system (0 DOS,
// 3 Unix): names are stored exactly as given, nAttributi is the external attributes field.
bool CreaAltrove(const QString& strPercorso, const QList<VoceProva>& aVoci, int nSistema);
QByteArray Leggi(const QString& strPercorso);
void Scrivi(const QString& strPercorso, const QByteArray& contenuto);
// The output of a peer tool, or an empty result with exit code -1 when it is not installed.
int Esegui(const QString& strProgramma, const QStringList& aArgomenti, QByteArray* pUscita = nullptr,
           const QString& strCartella = {});

}  // namespace ArchivioProva
