#include "ParallelCompressor.h"

#include "BlockCodec.h"
#include "CZipException.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zip {

namespace {

// The cipher of a small file encrypted on a worker thread: the header and trailer it made
// there. The data it stands for is encrypted already.
class SealedCipher : public EntryEncrypter {
public:
    SealedCipher(std::string header, std::string trailer) : m_header(std::move(header)), m_trailer(std::move(trailer))
    {
    }
    std::string header() override { return m_header; }
    void encrypt(uint8_t*, size_t) override {}
    std::string trailer() override { return m_trailer; }

private:
    std::string m_header;
    std::string m_trailer;
};

// Reads up to size bytes at offset; fewer only at the end of the file or on an error.
size_t readAt(int fd, uint64_t offset, uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

uint64_t blocksOf(uint64_t size)
{
    return (size + BlockCodec::linkedBlock - 1) / BlockCodec::linkedBlock;
}

// What a worker's own room is kept for: a block with its dictionary, or a file no larger. A
// larger file is read and deflated into room of its own, given back when its piece is made.
constexpr uint64_t keptRoom = BlockCodec::linkedBlock + BlockCodec::dictionarySize;

RawBuffer copyOf(const uint8_t* data, size_t size)
{
    RawBuffer copy(size);
    if (size > 0)
        std::memcpy(copy.data(), data, size);
    return copy;
}

}  // namespace

// A large file, open once for all its blocks, so that every block comes from the same file.
struct ParallelCompressor::LargeFile {
    explicit LargeFile(const char* path) : fd(::open(path, O_RDONLY | O_CLOEXEC))
    {
        if (fd >= 0)
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~LargeFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    LargeFile(const LargeFile&) = delete;
    LargeFile& operator=(const LargeFile&) = delete;

    const int fd;
    std::atomic<bool> failed{false};  // a block could not be read: the others need not be made
};

ParallelCompressor::ParallelCompressor(std::vector<Job> jobs, int level, unsigned threads, uint64_t budget,
                                       CipherFor cipherFor)
    : m_jobs(std::move(jobs)), m_iLevel(level), m_budget(budget), m_cipherFor(std::move(cipherFor))
{
    m_firstUnit.reserve(m_jobs.size() + 1);
    uint64_t units = 0;
    for (size_t job = 0; job < m_jobs.size(); ++job) {
        m_firstUnit.push_back(units);
        units += isLarge(job) ? blocksOf(m_jobs[job].size) : 1;
    }
    m_firstUnit.push_back(units);
    // A single piece is made by the writing thread when it takes it.
    const uint64_t workers = units >= 2 ? std::min<uint64_t>(threads, units) : 0;
    for (uint64_t i = 0; i < workers && m_workers.start([this] { work(); }); ++i) {
    }
}

ParallelCompressor::~ParallelCompressor()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_roomMade.notify_all();
    m_workers.join();
}

bool ParallelCompressor::isLarge(size_t job) const
{
    return m_jobs[job].size > wholeFileLimit;
}

uint64_t ParallelCompressor::unitSize(uint64_t unit) const
{
    const auto after = std::upper_bound(m_firstUnit.begin(), m_firstUnit.end(), unit);
    const auto job = static_cast<size_t>(after - m_firstUnit.begin() - 1);
    if (!isLarge(job))
        return m_jobs[job].size;
    const uint64_t begin = (unit - m_firstUnit[job]) * BlockCodec::linkedBlock;
    return std::min<uint64_t>(BlockCodec::linkedBlock, m_jobs[job].size - begin);
}

// The room of its own that a piece too large for a worker's room is read and deflated into.
uint64_t ParallelCompressor::roomOfItsOwn(uint64_t unit) const
{
    const uint64_t size = unitSize(unit);
    return size <= keptRoom ? 0 : 2 * size;
}

// Each budget lets one piece in whatever its size, so that every piece is made.
bool ParallelCompressor::mayClaim() const
{
    if (m_nextUnit == m_firstUnit.back())
        return false;
    const uint64_t room = roomOfItsOwn(m_nextUnit);
    return (m_inFlight == 0 || m_inFlight + unitSize(m_nextUnit) <= m_budget) &&
           (room == 0 || m_ownRooms == 0 || m_ownRooms + room <= ownRoomsBudget);
}

void ParallelCompressor::settle(uint64_t unit, const Piece& piece)
{
    const uint64_t room = roomOfItsOwn(unit);
    m_inFlight = m_inFlight - (room == 0 ? unitSize(unit) : 0) + piece.data.size();
    m_ownRooms -= room;
}

// Under the lock, in unit order: so ciphers are made in job order whatever the threads.
ParallelCompressor::Claim ParallelCompressor::claim()
{
    Claim c;
    c.job = m_claimJob;
    c.unit = m_nextUnit++;
    c.block = c.unit - m_firstUnit[c.job];
    // A piece made in room of its own is counted there until it is made.
    const uint64_t room = roomOfItsOwn(c.unit);
    m_inFlight += room == 0 ? unitSize(c.unit) : 0;
    m_ownRooms += room;
    if (c.block == 0 && m_cipherFor)
        c.cipher = m_cipherFor(c.job);
    if (isLarge(c.job)) {
        std::shared_ptr<LargeFile>& file = m_openFiles[c.job];
        if (!file)
            file = std::make_shared<LargeFile>(m_jobs[c.job].path);
        c.file = file;
    }
    if (m_nextUnit == m_firstUnit[c.job + 1]) {
        m_openFiles.erase(c.job);
        ++m_claimJob;
    }
    return c;
}

ParallelCompressor::Piece ParallelCompressor::make(Claim& claim, Workspace& room) const
{
    try {
        if (!claim.file)
            return compressWhole(m_jobs[claim.job], std::move(claim.cipher), room);
        Piece piece = compressBlock(claim, room);
        if (!piece.ok)
            claim.file->failed = true;
        piece.cipher = std::move(claim.cipher);
        return piece;
    } catch (...) {
        if (claim.file)
            claim.file->failed = true;
        return Piece{};  // reported as failed; the writer then streams the file itself
    }
}

ParallelCompressor::Piece ParallelCompressor::compressWhole(const Job& job, std::unique_ptr<EntryEncrypter> cipher,
                                                            Workspace& room) const
{
    Piece piece;
    const int fd = ::open(job.path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return piece;
    Workspace ownRoom;
    Workspace& used = job.size <= keptRoom ? room : ownRoom;
    // One byte more than the size: a file that grew meanwhile is seen.
    const auto wanted = static_cast<size_t>(job.size) + 1;
    used.input.growTo(wanted);
    const size_t filled = readAt(fd, 0, used.input.data(), wanted);
    ::close(fd);
    if (filled > job.size)
        return piece;  // grew meanwhile: the writer streams it instead
    piece.size = filled;
    piece.crc = BlockCodec::crc32(0, used.input.data(), filled);
    const size_t written = BlockCodec::compressInto(m_iLevel, used.input.data(), filled, used.output);
    ownRoom.input = RawBuffer();  // so that the room and the piece come to twice the file at most
    // Only what deflate wrote stays in flight, not the room it was given.
    piece.data = copyOf(used.output.data(), written);
    if (cipher) {
        std::string header = cipher->header();
        cipher->encrypt(piece.data.data(), piece.data.size());
        piece.cipher = std::make_unique<SealedCipher>(std::move(header), cipher->trailer());
    }
    piece.ok = true;
    return piece;
}

ParallelCompressor::Piece ParallelCompressor::compressBlock(const Claim& claim, Workspace& room) const
{
    Piece piece;
    const uint64_t fileSize = m_jobs[claim.job].size;
    const uint64_t begin = claim.block * BlockCodec::linkedBlock;
    const auto length = static_cast<size_t>(std::min<uint64_t>(BlockCodec::linkedBlock, fileSize - begin));
    const auto primer = static_cast<size_t>(std::min<uint64_t>(BlockCodec::dictionarySize, begin));
    if (claim.file->fd < 0 || claim.file->failed)
        return piece;
    room.input.growTo(primer + length);
    uint8_t* const input = room.input.data();
    if (readAt(claim.file->fd, begin - primer, input, primer + length) != primer + length)
        return piece;  // shrank meanwhile, or unreadable
    piece.size = length;
    piece.crc = BlockCodec::crc32(0, input + primer, length);
    piece.last = begin + length == fileSize;
    const size_t written =
        BlockCodec::compressLinked(m_iLevel, input, primer, input + primer, length, piece.last, room.output);
    piece.data = copyOf(room.output.data(), written);
    piece.ok = true;
    return piece;
}

// Each wake-up goes to one thread that has something to do: waking every thread for every
// piece would cost the writing thread more than the writing.
void ParallelCompressor::work()
{
    Workspace room;
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!m_bStop && !mayClaim()) {
            ++m_idleWorkers;
            m_roomMade.wait(lock);
            --m_idleWorkers;
        }
        if (m_bStop)
            return;
        Claim c = claim();
        if (m_idleWorkers > 0 && mayClaim())
            m_roomMade.notify_one();  // room for another piece: passed on
        lock.unlock();
        Piece piece = make(c, room);
        lock.lock();
        settle(c.unit, piece);
        m_done.emplace(c.unit, std::move(piece));
        if (c.unit == m_takeUnit && m_bWriterWaiting)
            m_pieceMade.notify_one();
    }
}

ParallelCompressor::Piece ParallelCompressor::take(size_t job)
{
    if (m_takeUnit < m_firstUnit[job] || m_takeUnit >= m_firstUnit[job + 1])
        raise(ZipCause::badState, "pieces taken out of turn");
    if (m_workers.size() == 0) {
        Claim c = claim();
        Piece piece = make(c, m_writerRoom);
        settle(c.unit, piece);
        m_inFlight -= piece.data.size();
        ++m_takeUnit;
        return piece;
    }
    std::unique_lock lock(m_mutex);
    while (m_done.count(m_takeUnit) == 0) {
        m_bWriterWaiting = true;
        m_pieceMade.wait(lock);
        m_bWriterWaiting = false;
    }
    const auto found = m_done.find(m_takeUnit);
    Piece piece = std::move(found->second);
    m_done.erase(found);
    m_inFlight -= piece.data.size();
    ++m_takeUnit;
    const bool wake = m_idleWorkers > 0 && mayClaim();
    lock.unlock();
    if (wake)
        m_roomMade.notify_one();
    return piece;
}

void ParallelCompressor::drop(size_t job)
{
    while (m_takeUnit < m_firstUnit[job + 1])
        take(job);
}

}  // namespace zip
