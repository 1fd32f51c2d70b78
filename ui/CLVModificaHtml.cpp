/*
 * Fills named sections of an HTML page held in memory as bytes, each section lying between a pair
 * of comment markers. A page must be loaded before it can be edited or saved, and the edits reach
 * the disk only on saving. RiempiPagina runs the whole sequence on one file.
 */
#include "CLVModificaHtml.h"

#include <QFile>
#include <QSaveFile>

bool CLVModificaHtml::LoadFile(const QString& strPercorso)
{
    // One page at a time: a second load is refused until Release.
    if (m_bCaricato)
        return false;
    m_strPercorso = strPercorso;
    QFile file(strPercorso);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_testo = file.readAll();
    // readAll reports no error of its own, so a short read shows only as a size mismatch. An empty
    // file counts as loaded.
    m_bCaricato = m_testo.size() == file.size();
    if (!m_bCaricato)
        m_testo.clear();
    return m_bCaricato;
}

QByteArray CLVModificaHtml::MarcatoreApertura(const QString& strNome)
{
    return "<!--" + strNome.toUtf8() + "-->";
}

QByteArray CLVModificaHtml::MarcatoreChiusura(const QString& strNome)
{
    return "<!--/" + strNome.toUtf8() + "-->";
}

bool CLVModificaHtml::ClearSection(const QString& strNome)
{
    if (!m_bCaricato)
        return false;
    const QByteArray apertura = MarcatoreApertura(strNome);
    const qsizetype nApertura = m_testo.indexOf(apertura);
    if (nApertura < 0)
        return false;
    const qsizetype nInizio = nApertura + apertura.size();
    // Searching from the end of the opening marker keeps the removed length from going negative.
    const qsizetype nChiusura = m_testo.indexOf(MarcatoreChiusura(strNome), nInizio);
    if (nChiusura < 0)
        return false;
    // Both markers stay for the next filling: <!--A-->old<!--/A--> becomes <!--A--><!--/A-->.
    m_testo.remove(nInizio, nChiusura - nInizio);
    return true;
}

bool CLVModificaHtml::InsertAfterMarker(const QString& strNome, const QString& strValore)
{
    if (!m_bCaricato)
        return false;
    const QByteArray apertura = MarcatoreApertura(strNome);
    const qsizetype nApertura = m_testo.indexOf(apertura);
    if (nApertura < 0)
        return false;
    // Goes before what the section already holds: inserting x, then y, gives yx.
    m_testo.insert(nApertura + apertura.size(), strValore.toUtf8());
    return true;
}

bool CLVModificaHtml::SaveFile(const QString& strDestinazione) const
{
    if (!m_bCaricato)
        return false;
    // Replaced whole, so another copy of the program reading the page never sees half a file.
    QSaveFile file(strDestinazione.isEmpty() ? m_strPercorso : strDestinazione);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(m_testo) != m_testo.size()) {
        // Without this, the commit could replace the page with a truncated one.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CLVModificaHtml::Release()
{
    if (!m_bCaricato)
        return false;
    m_testo.clear();
    m_strPercorso.clear();
    m_bCaricato = false;
    return true;
}

bool CLVModificaHtml::RiempiPagina(const QString& strPercorso, const Valori& aValori)
{
    CLVModificaHtml editor;
    if (!editor.LoadFile(strPercorso))
        return false;
    // Clearing comes first, since it would wipe inserted values. A name without markers is skipped
    // and the rest still saved.
    for (const auto& valore : aValori)
        editor.ClearSection(valore.first);
    for (const auto& valore : aValori)
        if (!valore.second.isEmpty())
            editor.InsertAfterMarker(valore.first, valore.second);
    const bool bSalvato = editor.SaveFile();
    editor.Release();
    return bSalvato;
}
