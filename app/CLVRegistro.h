#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Registry;
struct RegistryValue;
enum class RegistryRoot;
}  // namespace platform

// Reads and writes single values of one open key of the settings store. Every failure is
// silent: with no key open reads give 0 or an empty string and writes are lost.
class CLVRegistro {
public:
    // Root codes for SetRoot; any other code selects HKEY_CURRENT_USER.
    enum Radice : int { HKCR = 77, HKCC = 78, HKCU = 79, HKLM = 80, HKU = 81 };
    // Result codes of the last call, with their Windows numbers.
    enum Risultato : std::int32_t {
        RisultatoOk = 0,
        RisultatoNonTrovato = 2,
        RisultatoAccessoNegato = 5,
        RisultatoChiaveNonAperta = 6,
        RisultatoDatiTroppoLunghi = 234,
    };
    static constexpr std::uint32_t DimensioneBufferStringa = 16300;

    CLVRegistro();  // over the shared store
    explicit CLVRegistro(platform::Registry& registro);
    ~CLVRegistro();
    CLVRegistro(const CLVRegistro&) = delete;
    CLVRegistro& operator=(const CLVRegistro&) = delete;

    void SetRoot(int nCodice);
    bool Open(const QString& strPercorso, bool bCrea);
    bool Create(const QString& strPercorso);
    void Close();

    QString ReadString(const QString& strNome, bool bCrea);
    std::int32_t ReadDWORD(const QString& strNome, bool bCrea, std::int32_t nDefault);
    bool WriteString(const QString& strNome, const QString& strValore);
    bool WriteDWORD(const QString& strNome, std::int32_t nValore);

    bool IsOpen() const { return m_bAperta; }
    QString Percorso() const { return m_strPercorso; }
    std::uint32_t UltimaDimensione() const { return m_dwDimensione; }
    std::uint32_t UltimoTipo() const { return m_dwTipo; }
    std::int32_t UltimoRisultato() const { return m_lRisultato; }

private:
    // The value when it fits a buffer of the given size; notes its type, size and the result.
    std::optional<platform::RegistryValue> LeggiValore(const QString& strNome, std::uint32_t dwDimensioneBuffer);
    bool ScriviValore(const QString& strNome, const platform::RegistryValue& valore);

    platform::Registry& m_registro;
    platform::RegistryRoot m_radice;
    platform::RegistryRoot m_radiceChiave;  // the root of the open key, kept when SetRoot changes
    bool m_bAperta = false;
    QString m_strPercorso;
    std::uint32_t m_dwDimensione = 0;
    std::uint32_t m_dwTipo = 0;
    std::int32_t m_lRisultato = RisultatoOk;
};
