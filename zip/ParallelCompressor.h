#pragma once

#include "EntryEncrypter.h"
#include "RawBuffer.h"
#include "WorkerThreads.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zip {

// Reads and deflates files on worker threads, ahead of the thread that writes them into the
// archive in order: a small file whole (and encrypted there when it has a cipher), a larger one
// in linked blocks (see BlockCodec::compressLinked) that join into one deflate stream, so that no
// piece keeps the writer waiting long while the others pile up. Each worker reads and deflates
// into room of its own, kept from piece to piece; a file too large for it takes room for itself
// while it is made, within a budget of its own. The pieces stay within a budget too: a piece
// counts its size while it is made in a worker's room and its bytes once made, so memory does
// not grow with a file. The pieces are the same whatever the number of threads; without any
// worker thread the writing thread makes each piece itself when it takes it.
class ParallelCompressor {
public:
    // Files up to this size are deflated whole, larger ones in linked blocks.
    static constexpr uint64_t wholeFileLimit = uint64_t{1} << 20;
    // What the files too large for a worker's own room may take together while they are read
    // and deflated, beside the budget of the pieces: a dozen files of a MiB, so that a folder of
    // such files still keeps the cores busy.
    static constexpr uint64_t ownRoomsBudget = uint64_t{24} << 20;

    struct Job {
        const char* path = nullptr;  // the caller's, kept while the compressor lives
        uint64_t size = 0;           // as seen by stat; a small file that grew is reported as failed
    };
    // One piece of a job's deflate stream: all of a small file, or one block of a large one.
    struct Piece {
        bool ok = false;
        bool last = true;  // the stream ends with this piece
        RawBuffer data;    // raw deflate; encrypted already when the job is small
        uint32_t crc = 0;  // of the file's bytes the piece holds
        uint64_t size = 0;
        // With the first piece of an encrypted job: the entry's cipher, handed to its EntryWriter.
        std::unique_ptr<EntryEncrypter> cipher;
    };
    // The cipher of the job's entry, or none; called in job order, on any thread.
    using CipherFor = std::function<std::unique_ptr<EntryEncrypter>(size_t job)>;

    ParallelCompressor(std::vector<Job> jobs, int level, unsigned threads, uint64_t budget, CipherFor cipherFor = {});
    ~ParallelCompressor();
    ParallelCompressor(const ParallelCompressor&) = delete;
    ParallelCompressor& operator=(const ParallelCompressor&) = delete;

    // Waits for the job's next piece. Jobs are taken 0, 1, 2, ... in turn, each until its last
    // piece or until it is dropped.
    Piece take(size_t job);
    // Gives up what is left of the job (after a piece that failed).
    void drop(size_t job);

private:
    struct LargeFile;
    // A worker's room for reading and deflating, kept from one piece to the next.
    struct Workspace {
        RawBuffer input;
        RawBuffer output;
    };
    struct Claim {
        size_t job = 0;
        uint64_t unit = 0;   // over all jobs
        uint64_t block = 0;  // within the job
        std::unique_ptr<EntryEncrypter> cipher;
        std::shared_ptr<LargeFile> file;
    };

    bool isLarge(size_t job) const;
    uint64_t unitSize(uint64_t unit) const;
    uint64_t roomOfItsOwn(uint64_t unit) const;
    bool mayClaim() const;
    // A piece is made: what it holds from now on is counted instead of what it was given.
    void settle(uint64_t unit, const Piece& piece);
    Claim claim();
    Piece make(Claim& claim, Workspace& room) const;
    Piece compressWhole(const Job& job, std::unique_ptr<EntryEncrypter> cipher, Workspace& room) const;
    Piece compressBlock(const Claim& claim, Workspace& room) const;
    void work();

    std::vector<Job> m_jobs;
    std::vector<uint64_t> m_firstUnit;  // of each job, and the count of all units at the end
    int m_iLevel;
    uint64_t m_budget;
    CipherFor m_cipherFor;
    uint64_t m_inFlight = 0;  // the pieces being made (at their size) or made and not yet taken
    uint64_t m_ownRooms = 0;  // the room of their own that pieces being made take
    uint64_t m_nextUnit = 0;  // the next to claim
    size_t m_claimJob = 0;    // the job it belongs to
    uint64_t m_takeUnit = 0;  // the next to take
    std::map<size_t, std::shared_ptr<LargeFile>> m_openFiles;  // large jobs being claimed
    std::map<uint64_t, Piece> m_done;                          // made, not yet taken
    bool m_bStop = false;
    unsigned m_idleWorkers = 0;
    bool m_bWriterWaiting = false;
    std::mutex m_mutex;
    std::condition_variable m_roomMade;   // for the workers: a piece may be claimed
    std::condition_variable m_pieceMade;  // for the writer: its piece is there
    Workspace m_writerRoom;               // without workers, the writing thread makes the pieces
    WorkerThreads m_workers;
};

}  // namespace zip
