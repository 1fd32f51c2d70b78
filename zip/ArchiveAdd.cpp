// Adding files from disk: read and compressed ahead on worker threads, written in order.

#include "ArchiveCore.h"

#include "BlockCodec.h"
#include "CZipException.h"
#include "EntryWriter.h"
#include "FileStamp.h"
#include "NameCodec.h"
#include "ParallelCompressor.h"
#include "WorkerThreads.h"
#include "ZipFormat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zip {

namespace {

// One file open for reading; its close is checked, a failed close can mean a bad read.
class SourceFile {
public:
    // Never waits: a pipe opened for reading would block until something writes into it.
    explicit SourceFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~SourceFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    int descriptor() const { return m_fd; }
    bool close()
    {
        // The descriptor is forgotten before it is closed, so the destructor cannot close the same
        // number a second time.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

}  // namespace

bool ArchiveCore::addFile(const std::string& diskPath, int level, bool keepPath)
{
    std::string name;
    if (keepPath) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(diskPath, ec).lexically_normal();
        name = absolute.relative_path().string();
    } else {
        name = NameCodec::lastComponent(diskPath);
    }
    return addFile(diskPath, name, level);
}

bool ArchiveCore::addFile(const std::string& diskPath, const std::string& entryName, int level)
{
    // As one of a list: a large file goes onto the worker threads the same way.
    return addFiles({{diskPath, entryName}}, level).front() == AddOutcome::added;
}

ArchiveCore::FileFacts ArchiveCore::factsOf(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtime), static_cast<uint32_t>(st.st_mode)};
}

EntryInfo ArchiveCore::fileHeader(const FileFacts& facts, const FileToAdd& file)
{
    EntryInfo header;
    header.name = file.entryName;
    while (!header.name.empty() && (header.name.back() == '/' || header.name.back() == '\\'))
        header.name.pop_back();
    if (S_ISDIR(facts.mode))
        header.name += '/';
    FileStamp::toDos(static_cast<time_t>(facts.modified), header.dosTime, header.dosDate);
    header.modifiedTime = facts.modified;
    header.externalAttributes =
        FileStamp::externalAttributes(static_cast<mode_t>(facts.mode), NameCodec::lastComponent(file.diskPath));
    // Announced, so that a file past 4 GiB gets its ZIP64 sizes.
    if (S_ISREG(facts.mode))
        header.uncompressedSize = facts.size;
    return header;
}

Archive::AddOutcome ArchiveCore::addOne(const FileToAdd& file, int level, const OperationControl& control,
                                        std::unique_ptr<EntryEncrypter> cipher)
{
    // Opened before anything else: what is added is what the file held when it was opened.
    SourceFile source(file.diskPath);
    struct stat st {};
    if (source.descriptor() >= 0 ? ::fstat(source.descriptor(), &st) != 0 : ::stat(file.diskPath.c_str(), &st) != 0)
        return AddOutcome::notOpened;
    if (S_ISDIR(st.st_mode)) {
        openNewEntry(fileHeader(factsOf(st), file), 0);
        return closeNewEntry() ? AddOutcome::added : AddOutcome::notRead;
    }
    if (source.descriptor() < 0)
        return AddOutcome::notOpened;
    if (!S_ISREG(st.st_mode))
        return AddOutcome::notAFile;
    ::posix_fadvise(source.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    openNewEntry(fileHeader(factsOf(st), file), level, std::move(cipher));
    // Small files go in as one block; larger ones stream.
    const bool wholeFile = static_cast<uint64_t>(st.st_size) <= BlockCodec::maxBlock;
    thread_local std::vector<uint8_t> buffer;
    buffer.resize(wholeFile ? static_cast<size_t>(st.st_size) + 1 : size_t{1} << 20);
    size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(source.descriptor(), buffer.data() + filled, buffer.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            abandonNewEntry();
            return AddOutcome::notRead;
        }
        filled += static_cast<size_t>(n);
        if (n == 0 || filled == buffer.size()) {
            if (wholeFile && n == 0) {
                try {
                    m_newEntry->writeAll(buffer.data(), filled);
                } catch (...) {
                    abandonNewEntry();
                    throw;
                }
                control.add(filled);
                break;
            }
            writeNewEntry(buffer.data(), filled);
            control.add(filled);
            filled = 0;
            if (n == 0)
                break;
            if (control.isCancelled()) {
                abandonNewEntry();
                raise(ZipCause::aborted, "cancelled while adding ", file.diskPath);
            }
        }
    }
    if (!source.close()) {
        abandonNewEntry();
        return AddOutcome::notClosed;
    }
    return closeNewEntry() ? AddOutcome::added : AddOutcome::notRead;
}

std::vector<Archive::AddOutcome> ArchiveCore::addFiles(const std::vector<FileToAdd>& files, int level,
                                                       const FileDone& fileDone, const OperationControl& control)
{
    requireWritable();
    std::vector<AddOutcome> outcomes(files.size(), AddOutcome::notOpened);
    std::vector<ParallelCompressor::Job> jobs;
    std::vector<long> jobOf(files.size(), -1);
    std::vector<size_t> fileOf;
    std::vector<FileFacts> facts(files.size());
    std::vector<bool> regular(files.size());
    // Looked at ahead only for the compressor or for AES keys made ahead; otherwise each file is
    // looked at once, when it is added.
    const bool aesPassword = !m_strPassword.empty() && m_encryption == Encryption::aes256;
    for (size_t i = 0; i < files.size() && (level != 0 || aesPassword); ++i) {
        struct stat st {};
        regular[i] = ::stat(files[i].diskPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        facts[i] = factsOf(st);
        if (level != 0 && regular[i]) {
            jobOf[i] = static_cast<long>(jobs.size());
            jobs.push_back({files[i].diskPath.c_str(), facts[i].size});
            fileOf.push_back(i);
        }
    }
    // Room for every record of a list at once: growing it would hold it twice for a moment.
    const size_t records = m_records.size() + files.size();
    if (m_records.capacity() < records)
        m_records.reserve(std::max(records, 2 * m_records.size()));
    // Every file's cipher is made in the files' order and run on the workers.
    ParallelCompressor::CipherFor cipherFor;
    if (!m_strPassword.empty())
        cipherFor = [&](size_t job) {
            const size_t i = fileOf[job];
            return EntryWriter::makeCipher(m_strPassword, m_encryption, fileHeader(facts[i], files[i]).dosTime);
        };
    const unsigned threads = WorkerThreads::extraThreads(16) + 1;
    std::optional<ParallelCompressor> compressor;
    // Without the compressor (stored files), AES keys are derived ahead on the workers instead.
    const bool keysAhead = jobs.empty() && aesPassword;
    if (!jobs.empty())
        compressor.emplace(std::move(jobs), level, threads, inFlightBudget, std::move(cipherFor));
    std::vector<std::unique_ptr<EntryEncrypter>> keys;
    size_t keysFrom = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        control.checkCancelled();
        if (jobOf[i] >= 0) {
            outcomes[i] = addCompressed(files[i], facts[i], level, *compressor, static_cast<size_t>(jobOf[i]), control);
        } else {
            if (keysAhead && i >= keysFrom + keys.size()) {
                keysFrom = i;
                keys = aesKeys(regular, i, std::min(files.size() - i, aesKeysAhead));
            }
            outcomes[i] = addOne(files[i], level, control, keysAhead ? std::move(keys[i - keysFrom]) : nullptr);
        }
        if (fileDone)
            fileDone(i);
    }
    return outcomes;
}

std::vector<std::unique_ptr<EntryEncrypter>> ArchiveCore::aesKeys(const std::vector<bool>& regular, size_t first,
                                                                  size_t count) const
{
    // The salts are drawn here, in the files' order, as a one-by-one add draws them; the
    // thousand PBKDF2 rounds of each key then run side by side on the workers.
    std::vector<std::unique_ptr<EntryEncrypter>> keys(count);
    for (size_t k = 0; k < count; ++k)
        if (regular[first + k])
            keys[k] = EntryWriter::makeCipher(m_strPassword, Encryption::aes256, 0);
    std::atomic<size_t> next{0};
    WorkerThreads::runShared(WorkerThreads::extraThreads(static_cast<unsigned>(std::min<size_t>(count, 16))), [&] {
        for (size_t k; (k = next++) < count;) {
            if (!keys[k])
                continue;
            try {
                keys[k]->header();
            } catch (...) {
                // Derived again when the entry is written, which raises there.
            }
        }
    });
    return keys;
}

Archive::AddOutcome ArchiveCore::addCompressed(const FileToAdd& file, const FileFacts& facts, int level,
                                               ParallelCompressor& compressor, size_t job,
                                               const OperationControl& control)
{
    ParallelCompressor::Piece piece = compressor.take(job);
    if (!piece.ok) {
        // Not read ahead, or it changed meanwhile: streamed from the file now.
        compressor.drop(job);
        return addOne(file, level, control);
    }
    openNewEntry(fileHeader(facts, file), level, std::move(piece.cipher));
    try {
        for (;;) {
            m_newEntry->appendDeflated(piece.data, piece.crc, piece.size);
            control.add(piece.size);
            if (piece.last)
                break;
            // At every block: a cancel takes effect inside a large file too.
            control.checkCancelled();
            piece = compressor.take(job);
            if (!piece.ok) {
                compressor.drop(job);
                abandonNewEntry();
                return AddOutcome::notRead;
            }
        }
    } catch (...) {
        abandonNewEntry();
        throw;
    }
    return closeNewEntry() ? AddOutcome::added : AddOutcome::notRead;
}

}  // namespace zip
