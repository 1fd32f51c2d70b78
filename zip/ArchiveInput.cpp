#include "ArchiveInput.h"

#include "CZipException.h"

namespace zip {

size_t InputCursor::read(void* data, size_t size) {
  auto* out = static_cast<char*>(data);
  size_t done = 0;
  while (done < size && m_disk < m_input.diskCount()) {
    const size_t n = m_input.readAt(m_disk, m_offset, out + done, size - done);
    done += n;
    m_offset += n;
    if (done < size) {
      if (m_disk + 1 >= m_input.diskCount())
        break;
      ++m_disk;
      m_offset = 0;
    }
  }
  return done;
}

void InputCursor::readExact(void* data, size_t size) {
  if (read(data, size) != size)
    raise(ZipCause::truncated, "unexpected end of the archive");
}

void InputCursor::skip(uint64_t size) {
  char scratch[4096];
  while (size > 0) {
    const size_t step = size < sizeof scratch ? static_cast<size_t>(size) : sizeof scratch;
    readExact(scratch, step);
    size -= step;
  }
}

} // namespace zip
