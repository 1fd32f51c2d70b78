#include "FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

bool FileDescriptor::close()
{
    if (m_descriptor < 0)
        return true;
    // Linux releases the descriptor even when close reports an error; never retry it.
    const bool closed = ::close(std::exchange(m_descriptor, -1)) == 0;
    return closed;
}

}  // namespace platform
