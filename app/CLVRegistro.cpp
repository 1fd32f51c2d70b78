/*
 * Keeps a root, a path and an open flag, and passes them to the store on each access instead of
 * holding a system handle. A caller picks a root, opens or creates a key, then reads or writes
 * values by name. Reads and writes go through two private helpers that also note the type, size
 * and result code of the value last handled. Failures show only in return values and in that
 * result code, which the next call overwrites.
 */
#include "CLVRegistro.h"

#include "Registry.h"

using platform::Registry;
using platform::RegistryRoot;
using platform::RegistryValue;

CLVRegistro::CLVRegistro() : CLVRegistro(Registry::shared()) {}

// Only a reference to the store is kept, so the store must outlive this object.
CLVRegistro::CLVRegistro(Registry& registro)
    : m_registro(registro), m_radice(RegistryRoot::CurrentUser), m_radiceChiave(RegistryRoot::CurrentUser)
{
}

CLVRegistro::~CLVRegistro()
{
    Close();
}

// Takes effect at the next Open or Create; a key already open goes on using the root it was opened
// with.
void CLVRegistro::SetRoot(int nCodice)
{
    switch (nCodice) {
    case HKCR:
        m_radice = RegistryRoot::ClassesRoot;
        break;
    case HKCC:
        m_radice = RegistryRoot::CurrentConfig;
        break;
    case HKLM:
        m_radice = RegistryRoot::LocalMachine;
        break;
    case HKU:
        m_radice = RegistryRoot::Users;
        break;
    default:
        m_radice = RegistryRoot::CurrentUser;
        break;
    }
}

// The previous key is closed first, so a failed Open leaves no key open rather than the old one.
// With bCrea, the code for a missing key is replaced by the result of Create.
bool CLVRegistro::Open(const QString& strPercorso, bool bCrea)
{
    Close();
    if (m_registro.keyExists(m_radice, strPercorso)) {
        m_bAperta = true;
        m_radiceChiave = m_radice;
        m_strPercorso = strPercorso;
        m_lRisultato = RisultatoOk;
    } else {
        m_lRisultato = RisultatoNonTrovato;
        if (bCrea)
            Create(strPercorso);
    }
    return m_bAperta;
}

bool CLVRegistro::Create(const QString& strPercorso)
{
    Close();
    m_bAperta = m_registro.createKey(m_radice, strPercorso);
    m_lRisultato = m_bAperta ? RisultatoOk : RisultatoAccessoNegato;
    // Root and path are noted only on success, so after a failure the path stays empty, as Close
    // left it.
    if (m_bAperta) {
        m_radiceChiave = m_radice;
        m_strPercorso = strPercorso;
    }
    return m_bAperta;
}

void CLVRegistro::Close()
{
    m_bAperta = false;
    m_strPercorso.clear();
}

std::optional<RegistryValue> CLVRegistro::LeggiValore(const QString& strNome, std::uint32_t dwDimensioneBuffer)
{
    std::optional<RegistryValue> valore = m_registro.value(m_radiceChiave, m_strPercorso, strNome);
    if (!valore) {
        m_lRisultato = RisultatoNonTrovato;
        return std::nullopt;
    }
    // Type and size are noted before the length check, so after RisultatoDatiTroppoLunghi the
    // caller can still ask how large the value is. Data of exactly the limit passes: with a limit
    // of 4, 4 bytes are read and 8 are refused.
    m_dwTipo = valore->type;
    m_dwDimensione = static_cast<std::uint32_t>(valore->data.size());
    if (m_dwDimensione > dwDimensioneBuffer) {
        m_lRisultato = RisultatoDatiTroppoLunghi;
        return std::nullopt;
    }
    m_lRisultato = RisultatoOk;
    return valore;
}

bool CLVRegistro::ScriviValore(const QString& strNome, const RegistryValue& valore)
{
    if (!m_bAperta) {
        m_lRisultato = RisultatoChiaveNonAperta;
        return false;
    }
    const bool bScritto = m_registro.setValue(m_radiceChiave, m_strPercorso, strNome, valore);
    m_dwTipo = valore.type;
    m_dwDimensione = static_cast<std::uint32_t>(valore.data.size());
    m_lRisultato = bScritto ? RisultatoOk : RisultatoAccessoNegato;
    return bScritto;
}

QString CLVRegistro::ReadString(const QString& strNome, bool bCrea)
{
    if (!m_bAperta) {
        m_lRisultato = RisultatoChiaveNonAperta;
        return QString();
    }
    if (const std::optional<RegistryValue> valore = LeggiValore(strNome, DimensioneBufferStringa))
        return valore->text();
    // After this write the last result code is that of the write, not of the read that failed.
    if (bCrea)
        WriteString(strNome, QString());
    return QString();
}

// nDefault is returned only when the read from an open key fails. A closed key gives 0, and so
// does a value that was read but yields no DWORD.
std::int32_t CLVRegistro::ReadDWORD(const QString& strNome, bool bCrea, std::int32_t nDefault)
{
    if (!m_bAperta) {
        m_lRisultato = RisultatoChiaveNonAperta;
        return 0;
    }
    if (const std::optional<RegistryValue> valore = LeggiValore(strNome, sizeof(std::uint32_t)))
        return static_cast<std::int32_t>(valore->dwordValue().value_or(0));
    if (bCrea)
        WriteDWORD(strNome, nDefault);
    return nDefault;
}

bool CLVRegistro::WriteString(const QString& strNome, const QString& strValore)
{
    return ScriviValore(strNome, RegistryValue::string(strValore));
}

// Negative numbers survive the unsigned store: -1 is written as 4294967295, and ReadDWORD casts it
// back to -1.
bool CLVRegistro::WriteDWORD(const QString& strNome, std::int32_t nValore)
{
    return ScriviValore(strNome, RegistryValue::dword(static_cast<std::uint32_t>(nValore)));
}
