#pragma once

namespace zip {

// How new entries are encrypted when a password is set.
enum class Encryption {
    traditional,  // the PKWARE stream cipher: weak, but every tool reads it
    aes256,       // WinZip AES with a 256-bit key (AE-2)
};

}  // namespace zip
