#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class CKerboDoc;
class IFinestraArchivio;

// What the archive operations need from the application: its temporary files, the compression
// level, the remembered folders and the services of the main window (wait dialog, resetting the
// progress bar). The application installs itself; tests and headless runs use this plain one,
// whose window services do nothing. What an operation did it returns itself.
class CContestoApplicazione {
public:
    CContestoApplicazione();
    virtual ~CContestoApplicazione();
    CContestoApplicazione(const CContestoApplicazione&) = delete;
    CContestoApplicazione& operator=(const CContestoApplicazione&) = delete;

    // The context in use: the last one constructed that still lives.
    static CContestoApplicazione& Corrente();

    // Text 57344, the caption of the application's message boxes.
    static QString Didascalia();

    // Wait dialog and progress bar around long operations; the operations move the bar
    // through their front end's IInterazioneOperazione.
    virtual void MostraAttesa() {}
    virtual void NascondiAttesa() {}
    virtual void AzzeraProgresso() {}
    virtual bool Classico() const { return false; }

    // Recent files and the list of open archives.
    virtual void AggiungiFileRecente(const QString& /*strPercorso*/) {}
    virtual void RimuoviPrimoFileRecente() {}
    virtual IFinestraArchivio* FinestraAperta(const QString& /*strPercorso*/) const { return nullptr; }
    virtual void AggiungiFileAperto(const QString& /*strPercorso*/, IFinestraArchivio* /*pFinestra*/) {}
    virtual void RimuoviFileAperto(const QString& /*strPercorso*/) {}

    // Recent extraction folders: the destination goes first unless it is one of them already.
    void AggiornaCartelleEstrazione(const QString& strCartella);

    QString m_strCartellaTemporanea;  // no trailing separator
    QStringList m_aFileTemporanei;
    std::int32_t m_nCompressione = -1;
    QString m_strDirApri;
    QString m_strDirNuovo;
    QString m_strDirAggiungi;
    QString m_strDirEstrai[5];

private:
    CContestoApplicazione* m_pPrecedente;
};
