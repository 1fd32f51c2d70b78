#pragma once

#include <QList>
#include <QString>

class IFinestraArchivio;

// The open archives: each path with the archive window that shows it. Paths compare as whole
// strings, case-sensitively; every operation acts on the first entry with the path.
class CListaFileAperti {
public:
    void Aggiungi(const QString& strPercorso, IFinestraArchivio* pFrame);
    void ImpostaFrame(const QString& strPercorso, IFinestraArchivio* pFrame);
    IFinestraArchivio* Trova(const QString& strPercorso) const;
    void Rimuovi(const QString& strPercorso);
    int Conta() const { return static_cast<int>(m_aPercorsi.size()); }
    const QStringList& Percorsi() const { return m_aPercorsi; }

private:
    QStringList m_aPercorsi;
    QList<IFinestraArchivio*> m_aFrame;
};
