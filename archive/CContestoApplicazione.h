#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>

class CKerboDoc;
class IFinestraArchivio;

// What the archive operations need from the application: its temporary files, the compression
// level, the remembered folders and the services of the main window (resetting the progress bar,
// the recent files, the open archives). The application installs itself; tests and headless runs
// use this plain one, whose window services do nothing. The use cases are given it; what an
// operation did it returns itself, and its use case fills the lists here from that.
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

    // The progress bar of the main window goes back to its start after an operation.
    virtual void AzzeraProgresso() {}
    virtual bool Classico() const { return false; }

    // Recent files and the list of open archives.
    virtual void AggiungiFileRecente(const QString& /*strPercorso*/) {}
    virtual void RimuoviPrimoFileRecente() {}
    virtual IFinestraArchivio* FinestraAperta(const QString& /*strPercorso*/) const { return nullptr; }
    virtual void AggiungiFileAperto(const QString& /*strPercorso*/, IFinestraArchivio* /*pFinestra*/) {}
    virtual void RimuoviFileAperto(const QString& /*strPercorso*/) {}

    // The temporary folder (no trailing separator), and the files to delete when Kerbo ends.
    // The folder is made by prepara the first time it is asked for: most runs never need one.
    const QString& CartellaTemporanea() const;
    void ImpostaCartellaTemporanea(const QString& strCartella, std::function<void()> prepara = {});
    const QStringList& FileTemporanei() const { return m_aFileTemporanei; }
    void AggiungiFileTemporanei(const QStringList& aFile);
    void DimenticaFileTemporanei() { m_aFileTemporanei.clear(); }

    // The deflate level of every entry added (setting "Compressione").
    std::int32_t Compressione() const { return m_nCompressione; }
    void ImpostaCompressione(std::int32_t nLivello) { m_nCompressione = nLivello; }

    // The remembered folders: of the last open, new and add dialogs, and the five recent
    // extraction folders, most recent first (an empty string is a free slot).
    const QString& DirApri() const { return m_strDirApri; }
    void ImpostaDirApri(const QString& strCartella) { m_strDirApri = strCartella; }
    const QString& DirNuovo() const { return m_strDirNuovo; }
    void ImpostaDirNuovo(const QString& strCartella) { m_strDirNuovo = strCartella; }
    const QString& DirAggiungi() const { return m_strDirAggiungi; }
    void ImpostaDirAggiungi(const QString& strCartella) { m_strDirAggiungi = strCartella; }
    static constexpr int nCartelleEstrazione = 5;
    QStringList CartelleEstrazione() const;
    QString CartellaEstrazione(int nIndice) const { return m_strDirEstrai[nIndice]; }
    void ImpostaCartellaEstrazione(int nIndice, const QString& strCartella) { m_strDirEstrai[nIndice] = strCartella; }
    // The destination goes first unless it is one of them already.
    void AggiornaCartelleEstrazione(const QString& strCartella);

private:
    QString m_strCartellaTemporanea;
    mutable std::function<void()> m_preparaCartellaTemporanea;  // until the folder is first asked for
    mutable std::mutex m_mutexCartellaTemporanea;
    QStringList m_aFileTemporanei;
    std::int32_t m_nCompressione = -1;
    QString m_strDirApri;
    QString m_strDirNuovo;
    QString m_strDirAggiungi;
    QString m_strDirEstrai[nCartelleEstrazione];
    CContestoApplicazione* m_pPrecedente;
};
