#pragma once

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class CKerboDoc;

// The copies of entries that the view command opened in their programs, watched for as long as
// the archive window lives: when a program saves one, the person is asked whether to put it back
// into the archive (COperazioneAggiornamento), once per change. Destroying it, as closing the
// window does, stops watching.
class CCopieInModifica : public QObject {
    Q_OBJECT
public:
    explicit CCopieInModifica(CKerboDoc& doc, QObject* pGenitore = nullptr);
    ~CCopieInModifica() override;

    // The copy at strPercorso now holds entry nIndice as it was just extracted: what changes it
    // from now on is the program's. A copy watched for another entry, of this window or another
    // (the temporary folder is the application's), follows this one.
    void Osserva(const QString& strPercorso, int nIndice);
    // Kerbo wrote these files anew for something else (a whole archive extracted beside an
    // installer): no window watches them any longer.
    static void Dimentica(const QStringList& aPercorsi);
    void Smetti();
    QStringList Osservate() const;
    // Called after an entry was updated, for the window to show it anew.
    void ImpostaDopoAggiornamento(std::function<void()> dopo) { m_dopoAggiornamento = std::move(dopo); }

private:
    // What a file is on the disk, enough to tell a save from no change.
    struct StatoFile {
        bool bEsiste = false;
        std::int64_t nDimensione = 0;
        std::int64_t nModificaNs = 0;
        std::uint64_t nInode = 0;
        bool operator==(const StatoFile&) const = default;
    };
    // The entry a copy was made of, to find it again after the archive changed (a delete moves
    // the indexes of the entries after the ones deleted).
    struct Voce {
        std::string strNome;
        std::uint32_t nCrc = 0;
        std::uint64_t nCompresso = 0;
        std::uint64_t nOriginale = 0;
        std::uint16_t nOra = 0;
        std::uint16_t nData = 0;
    };
    struct Copia {
        QString strPercorso;
        int nIndice = -1;
        Voce voce;
        StatoFile conosciuto;
    };

    static StatoFile Stato(const QString& strPercorso);
    Voce VoceDi(int nIndice) const;
    bool Uguale(int nIndice, const Voce& voce) const;
    // The entry's index now; -1 when it is no longer in the archive, or cannot be told apart.
    int Ritrova(const Copia& copia) const;
    // A change seen: it is looked at once the program has finished writing.
    void Cambiamento();
    void Controlla();
    qsizetype Posizione(const QString& strPercorso) const;
    void Lascia(const QString& strPercorso);
    // Asks about the changed copy and puts it back on "Sì"; true when the entry now holds it.
    bool Aggiorna(Copia& copia);

    CKerboDoc& m_doc;
    QFileSystemWatcher m_osservatore;
    QTimer m_ritardo;
    QList<Copia> m_aCopie;
    bool m_bChiedendo = false;
    std::function<void()> m_dopoAggiornamento;
    // Every window's, so that a copy is watched by the one whose entry it holds.
    static inline QList<CCopieInModifica*> s_aTutte;
};
