/*
 * Holds the options as integers under named keys, together with the rows a dialog shows for them.
 * A row carries no state of its own: it stores the value its key must have for the row to be on,
 * so several radio rows can share one key. Kerbo fills both parts, Carica then replaces the
 * defaults with stored values, and Salva writes them back. Backup and Ripristina bracket an edit
 * that may be abandoned.
 */
#include "COptions.h"

#include "ProfileStore.h"
#include "Registry.h"

// Counts leading tabs only: "\t\tLista" gives 2. The size test comes first, so an empty or all-tab
// text ends the loop without reading past the end.
int _OPTIONITEM::Profondita() const
{
    int nTab = 0;
    while (nTab < strTesto.size() && strTesto.at(nTab) == QLatin1Char('\t'))
        ++nTab;
    return nTab;
}

QString _OPTIONITEM::TestoVisibile() const
{
    return strTesto.mid(Profondita());
}

// Keys and rows are separate lists, and AggiungiVoce does not register its key. A new option needs
// an entry in both: a key found only in a row would read as 0 and be neither loaded nor saved.
COptions COptions::Kerbo()
{
    COptions opzioni;
    const struct {
        const char* chiave;
        std::int32_t valore;
    } chiavi[] = {
        {"MostraTrucchi", 1},
        {"Visualizzazione", 0},
        {"Stile", 0},
        {"NonMostrareAssociazioni", 0},
        {"AssociaZip", 1},
        {"UsaShellExt", 1},
        {"NelSendTo", 1},
        {"ShellSmart", 1},
        {"KerboClassico", 1},
        {"StartPage", 1},
        {"AvvertimentoPassword", 1},
        {"SelezioneSoloNome", 0},
        {"Compressione", -1},
        {"Skin", 1},
        // After the table's own: how entries added with a password are encrypted (0 the
        // traditional cipher every tool reads, 1 AES-256).
        {"CifraturaAES", 0},
    };
    for (const auto& chiave : chiavi)
        opzioni.AggiungiChiave(QString::fromLatin1(chiave.chiave), chiave.valore);

    enum Tipo { Gruppo, Casella, Radio };
    // For an option, valore is the value that turns the row on, not its default. "Stile" starts at
    // 0, so "Icone Grandi" is on at first although it is the third of its rows;
    // "NonMostrareAssociazioni" starts at 0 and its box, with value 1, starts unchecked.
    const struct {
        Tipo tipo;
        const char* testo;
        const char* chiave;
        std::int32_t valore;
    } voci[] = {
        {Gruppo, "Trucchi", "", -1},
        {Casella, "\tMostra i trucchi all'avvio", "MostraTrucchi", 1},
        {Gruppo, "Tipo di Visualizzazione", "", -1},
        {Radio, "\tCome Esplora Risorse con Stile :", "Visualizzazione", 0},
        {Radio, "\t\tLista", "Stile", 3},
        {Radio, "\t\tDettagli", "Stile", 1},
        {Radio, "\t\tIcone Grandi", "Stile", 0},
        {Radio, "\t\tIcone Piccole", "Stile", 2},
        {Radio, "\tSolo Lista di File", "Visualizzazione", 1},
        {Gruppo, "Associazione dei Files", "", -1},
        {Casella, "\tNon chiedere di ripristinare le associazioni all'avvio", "NonMostrareAssociazioni", 1},
        {Casella, "\tAssocia Lumvane Kerbo ai Files .zip", "AssociaZip", 1},
        {Gruppo, "Estensioni di Esplora Risorse", "", -1},
        {Casella, "\tAttiva le estensioni di Lumvane Kerbo", "UsaShellExt", 1},
        {Casella, "\tMostra Scompatta intelligente nelle estensioni", "ShellSmart", 1},
        {Casella, "\tMetti Lumvane Kerbo nell'Invia a (Send To)", "NelSendTo", 1},
        {Gruppo, "Configurazione di Lumvane Kerbo", "", -1},
        {Radio, "\tUtilizza al prossimo riavvio Lumvane Kerbo Classico", "KerboClassico", 1},
        {Radio, "\tUtilizza al prossimo riavvio Lumvane Kerbo Wizard", "KerboClassico", 0},
        {Casella, "\tMostra la Pagina di Benvenuto all'avvio", "StartPage", 1},
        {Casella, "\tMostra l'avvertimento sull'inserimento della Password", "AvvertimentoPassword", 1},
        {Casella, "\tSeleziona i file della lista cliccando solo sul nome", "SelezioneSoloNome", 1},
        {Gruppo, "Grado di Compressione", "", -1},
        {Radio, "\tCompressione Minima", "Compressione", 0},
        {Radio, "\tCompressione Veloce", "Compressione", 1},
        {Radio, "\tCompressione Normale", "Compressione", -1},
        {Radio, "\tCompressione Massima", "Compressione", 9},
        {Gruppo, "Aspetto di Lumvane Kerbo", "", -1},
        {Radio, "\tTema Vela Kerbo", "Skin", 1},
        {Gruppo, "Cifratura dei File con Password", "", -1},
        {Casella, "\tCifra con AES-256 (più sicura, non letta dai programmi più vecchi)", "CifraturaAES", 1},
    };
    for (const auto& voce : voci) {
        // The texts hold accented letters, so they are read as UTF-8; the keys are plain ASCII.
        const QString testo = QString::fromUtf8(voce.testo);
        switch (voce.tipo) {
        case Gruppo:
            opzioni.AggiungiGruppo(testo, BitmapGruppo);
            break;
        case Casella:
            opzioni.AggiungiVoce(QString::fromLatin1(voce.chiave), testo, voce.valore, BitmapCheckOn, BitmapCheckOff);
            break;
        case Radio:
            opzioni.AggiungiVoce(QString::fromLatin1(voce.chiave), testo, voce.valore, BitmapRadioOn, BitmapRadioOff);
            break;
        }
    }
    return opzioni;
}

// No separate default is kept: it is simply the starting value. Adding a key again overwrites its
// value but keeps its place in the order.
void COptions::AggiungiChiave(const QString& strChiave, std::int32_t nDefault)
{
    if (!m_mapValori.contains(strChiave))
        m_aOrdineChiavi.append(strChiave);
    m_mapValori.insert(strChiave, nDefault);
}

void COptions::AggiungiGruppo(const QString& strTesto, int nBitmap)
{
    // A heading has no on or off state, so both images are the same, and its empty key is what
    // IsGruppo tests.
    const int nImmagine = IndiceImmagine(nBitmap);
    m_aVoci.append({strTesto, QString(), -1, nImmagine, nImmagine, StatoAbilitato});
}

void COptions::AggiungiVoce(const QString& strChiave, const QString& strTesto, std::int32_t nValore, int nBitmapOn,
                            int nBitmapOff, int nStato)
{
    // The "on" picture is looked up first, which fixes the numbering of new images.
    const int nOn = IndiceImmagine(nBitmapOn);
    const int nOff = IndiceImmagine(nBitmapOff);
    m_aVoci.append({strTesto, strChiave, nValore, nOn, nOff, nStato});
}

std::int32_t COptions::Valore(const QString& strChiave) const
{
    // An unknown key gives 0, just like a key set to 0; ContieneChiave tells them apart.
    return m_mapValori.value(strChiave, 0);
}

void COptions::ImpostaValore(const QString& strChiave, std::int32_t nValore)
{
    // An unknown key is registered too, so that Salva, which follows the order list, will write
    // it.
    if (!m_mapValori.contains(strChiave))
        m_aOrdineChiavi.append(strChiave);
    m_mapValori.insert(strChiave, nValore);
}

bool COptions::ContieneChiave(const QString& strChiave) const
{
    return m_mapValori.contains(strChiave);
}

QStringList COptions::Chiavi() const
{
    return m_aOrdineChiavi;
}

void COptions::Carica(platform::ProfileStore& profilo, const QString& strSezione)
{
    const platform::Registry::Batch lettura(profilo.registry());
    // The current value is handed over as the fallback, so a key missing from the store keeps its
    // default.
    for (const QString& chiave : std::as_const(m_aOrdineChiavi))
        m_mapValori[chiave] = profilo.getProfileInt(strSezione, chiave, m_mapValori.value(chiave));
}

void COptions::Salva(platform::ProfileStore& profilo, const QString& strSezione) const
{
    const platform::Registry::Batch scrittura(profilo.registry());
    for (const QString& chiave : m_aOrdineChiavi)
        profilo.writeProfileInt(strSezione, chiave, m_mapValori.value(chiave));
}

void COptions::Backup()
{
    m_mapBackup = m_mapValori;
}

void COptions::Ripristina()
{
    // Needs an earlier Backup: m_mapBackup starts empty, and restoring it then would make every
    // value read as 0. Only values are restored, not rows or key order.
    m_mapValori = m_mapBackup;
}

// Gives each bitmap one index, in order of first use. In Kerbo's table the heading picture 158
// gets 0, the check box pair 160 and 161 gets 1 and 2, and the radio pair 162 and 159 gets 3 and
// 4. Entries are only appended, so indexes already stored in rows stay valid.
int COptions::IndiceImmagine(int nBitmap)
{
    const auto nIndice = m_aBitmap.indexOf(nBitmap);
    if (nIndice >= 0)
        return static_cast<int>(nIndice);
    m_aBitmap.append(nBitmap);
    return static_cast<int>(m_aBitmap.size() - 1);
}
