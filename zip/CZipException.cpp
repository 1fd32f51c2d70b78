/*
 * Builds the message once, at construction, adding the system's text when sysError is not 0; the
 * raise that takes a name joins its text and forwards to the other.
 */
#include "CZipException.h"

#include <cstring>

namespace zip {

CZipException::CZipException(int cause, std::string detail, int sysError)
    : m_iCause(cause), m_iSysError(sysError), m_strMessage(std::move(detail))
{
    if (sysError != 0) {
        m_strMessage += ": ";
        m_strMessage += std::strerror(sysError);
    }
}

void raise(int cause, const std::string& detail, int sysError)
{
    throw CZipException(cause, detail, sysError);
}

void raise(int cause, const char* what, const std::string& name, int sysError)
{
    raise(cause, std::string(what) + name, sysError);
}

}  // namespace zip
