/*
 * Times compression, decompression, key derivation and file output, and prints each as a rate per
 * second. DeflatedEntries finds the deflate streams of an archive and inflateStream unpacks them;
 * plainSample keeps part of the result in memory as input for the compressors and the write test.
 * The compressed copies made by libdeflateRate are in turn the input of libinflateRate, so those
 * two must run in that order. The file tests spread their work with onThreads and each removes the
 * scratch folder at its end.
 */
#include "MachineLimits.h"

#include "AesCipher.h"
#include "Archive.h"
#include "ArchiveInput.h"
#include "ByteOrder.h"
#include "CentralDirectoryParser.h"
#include "EndRecord.h"
#include "SingleFileInput.h"
#include "ZipFormat.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace MachineLimits {

namespace {

using Clock = std::chrono::steady_clock;

// The deflated entries of an archive, as stored.
class DeflatedEntries {
public:
    explicit DeflatedEntries(const std::string& path)
        : m_file(path, zip::DiskFile::Mode::read), m_end(zip::EndRecord::locate(m_file)), m_input(m_file, m_end.prefix),
          m_records(zip::CentralDirectoryParser::parse(m_input, m_end))
    {
    }

    // Calls use(data, compressed size) for each, with its data to read there, from the file.
    void forEach(const std::function<void(zip::InputCursor&, uint64_t)>& use)
    {
        for (const zip::EntryRecord& r : m_records) {
            // Encrypted entries are left out because their stored bytes are not a readable deflate
            // stream.
            if (r.info.method != zip::format::methodDeflated || r.info.isEncrypted())
                continue;
            zip::InputCursor cursor(m_input, r.diskStart, r.localHeaderOffset);
            uint8_t header[zip::format::localHeaderSize];
            cursor.readExact(header, sizeof header);
            // The lengths of the name and of the extra field stand at 26 and 28 in the local
            // header. They are read from there because the extra field may differ from the central
            // directory's: a name of 8 and an extra of 20 skip 28 bytes.
            cursor.skip(static_cast<uint64_t>(zip::get16(header + 26)) + zip::get16(header + 28));
            // The size is the central directory's, since a local header may hold zero when the
            // sizes follow the data.
            use(cursor, r.info.compressedSize);
        }
    }

private:
    // Declared in the order they are built: each member below is initialised from those above it,
    // so reordering them would use one before it exists.
    zip::DiskFile m_file;
    zip::EndRecord m_end;
    zip::SingleFileInput m_input;
    std::vector<zip::EntryRecord> m_records;
};

// Inflates one raw deflate stream read in pieces, handing each piece of output to use.
void inflateStream(zip::InputCursor& data, uint64_t size, const std::function<void(const uint8_t*, size_t)>& use)
{
    // Kept between calls, one pair per thread, so that small entries do not pay for two new
    // buffers each time.
    thread_local std::vector<uint8_t> in(256 * 1024);
    thread_local std::vector<uint8_t> out(256 * 1024);
    z_stream zs{};
    // Negative window bits mean raw deflate, without the zlib header and checksum, which is how a
    // Zip stores it.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("inflate cannot start");
    int status = Z_OK;
    while (status == Z_OK) {
        // Refilled only when zlib has used up the last piece: 600 KiB arrive as 256, 256 and 88.
        // If the input runs out before the stream ends, inflate can make no progress and returns
        // Z_BUF_ERROR, which leaves the loop and ends in the exception below.
        if (zs.avail_in == 0 && size > 0) {
            const auto n = static_cast<size_t>(std::min<uint64_t>(in.size(), size));
            data.readExact(in.data(), n);
            size -= n;
            zs.next_in = in.data();
            zs.avail_in = static_cast<uInt>(n);
        }
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        status = inflate(&zs, Z_NO_FLUSH);
        // The last round may fill only part of the buffer, so the count is what was used of it,
        // not its size.
        use(out.data(), out.size() - zs.avail_out);
    }
    // Released before the status is checked, so the exception does not leak zlib's state.
    inflateEnd(&zs);
    if (status != Z_STREAM_END)
        throw std::runtime_error("damaged deflate data");
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Up to 256 MiB of the entries' plain data, in their order.
std::vector<std::vector<uint8_t>> plainSample(DeflatedEntries& entries)
{
    std::vector<std::vector<uint8_t>> sample;
    uint64_t total = 0;
    entries.forEach([&](zip::InputCursor& data, uint64_t size) {
        // Tested before an entry, not within it: with 255 MiB gathered, an entry of 10 MiB is
        // still taken whole and the sample ends at 265. After that the walk goes on, but nothing
        // more is inflated.
        if (total >= (uint64_t{256} << 20))
            return;
        std::vector<uint8_t> plain;
        inflateStream(data, size, [&](const uint8_t* piece, size_t n) { plain.insert(plain.end(), piece, piece + n); });
        total += plain.size();
        sample.push_back(std::move(plain));
    });
    return sample;
}

uint64_t totalSize(const std::vector<std::vector<uint8_t>>& sample)
{
    uint64_t total = 0;
    for (const auto& file : sample)
        total += file.size();
    return total;
}

// Bytes of plain data per second, with zlib's setup for each file included in the time.
double zlibDeflateRate(const std::vector<std::vector<uint8_t>>& sample)
{
    std::vector<uint8_t> out;
    const auto start = Clock::now();
    for (const auto& file : sample) {
        z_stream zs{};
        // The default level corresponds to 6, the level given to libdeflate too, so the two rates
        // can be compared.
        deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Room for the worst case lets the single Z_FINISH call complete the stream.
        out.resize(deflateBound(&zs, static_cast<uLong>(file.size())));
        zs.next_in = const_cast<Bytef*>(file.data());
        zs.avail_in = static_cast<uInt>(file.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FINISH);
        deflateEnd(&zs);
    }
    return static_cast<double>(totalSize(sample)) / secondsSince(start);
}

// Appends one compressed stream per file to packed, in the sample's order; libinflateRate pairs
// them by index, so packed must come in empty.
double libdeflateRate(const std::vector<std::vector<uint8_t>>& sample, std::vector<std::vector<uint8_t>>& packed)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    const auto start = Clock::now();
    for (const auto& file : sample) {
        std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, file.size()));
        // The buffer starts at the worst-case size and is cut to the bytes really produced.
        out.resize(libdeflate_deflate_compress(c, file.data(), file.size(), out.data(), out.size()));
        packed.push_back(std::move(out));
    }
    const double rate = static_cast<double>(totalSize(sample)) / secondsSince(start);
    libdeflate_free_compressor(c);
    return rate;
}

double libinflateRate(const std::vector<std::vector<uint8_t>>& sample, const std::vector<std::vector<uint8_t>>& packed)
{
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out;
    const auto start = Clock::now();
    for (size_t i = 0; i < sample.size(); ++i) {
        // With no place given for the actual size, libdeflate expects the output to fill the
        // buffer exactly, so it is set to the plain size.
        out.resize(sample[i].size());
        libdeflate_deflate_decompress(d, packed[i].data(), packed[i].size(), out.data(), out.size(), nullptr);
    }
    const double rate = static_cast<double>(totalSize(sample)) / secondsSince(start);
    libdeflate_free_decompressor(d);
    return rate;
}

uint64_t inflateAll(DeflatedEntries& entries)
{
    uint64_t produced = 0;
    entries.forEach([&](zip::InputCursor& data, uint64_t size) {
        inflateStream(data, size, [&](const uint8_t*, size_t n) { produced += n; });
    });
    return produced;
}

// Unlike libinflateRate, this covers every deflated entry, not just the sample, and its time
// includes reading the archive.
double zlibInflateRate(DeflatedEntries& entries)
{
    const auto start = Clock::now();
    // Held in a variable so that the work is surely done before the clock is read; within one
    // division the order of the two operands is not fixed.
    const uint64_t produced = inflateAll(entries);
    return static_cast<double>(produced) / secondsSince(start);
}

double keyDerivationRate()
{
    const std::vector<uint8_t> salt(zip::AesCipher::saltSize(3), 0x5a);
    uint8_t verifier[zip::AesCipher::verifierSize];
    constexpr int keys = 400;
    const auto start = Clock::now();
    // Constructing the cipher is the work being timed; each one is dropped at once.
    for (int i = 0; i < keys; ++i)
        zip::AesCipher cipher(3, "segreto", salt.data(), verifier);
    return keys / secondsSince(start);
}

// Runs work(thread, item) for items 0 to count - 1 spread over threads at once; returns the
// seconds all of them took.
double onThreads(size_t count, unsigned threads, const std::function<void(unsigned, size_t)>& work)
{
    // Starting and joining the threads is part of the time returned.
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            // The items are dealt out in steps: with 10 items and 4 threads, thread 1 takes 1, 5
            // and 9. No two threads share an item, so no lock is needed for the split, but work
            // itself runs on several threads at once.
            for (size_t i = t; i < count; i += threads)
                work(t, i);
        });
    for (std::thread& thread : pool)
        thread.join();
    return secondsSince(start);
}

// Empty files made below scratch, 100 to a folder, by threads at once, each as an extraction
// makes it: created, its time set, closed. Files per second.
double fileCreationRate(size_t count, const std::string& scratch, unsigned threads)
{
    // Rounded up so the last files have a folder: 250 files need 3, as file 249 goes into folder
    // 2. They are made before the clock starts.
    for (size_t f = 0; f < (count + 99) / 100; ++f)
        std::filesystem::create_directories(scratch + "/" + std::to_string(f));
    const double seconds = onThreads(count, threads, [&](unsigned, size_t i) {
        const std::string path = scratch + "/" + std::to_string(i / 100) + "/" + std::to_string(i);
        // O_EXCL refuses a name that already exists, so an old file is never opened in place of
        // making one.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
        ::futimens(fd, times);
        ::close(fd);
    });
    // Removed after the timing, with whatever else it holds, so scratch must be a folder meant for
    // this alone.
    std::filesystem::remove_all(scratch);
    return static_cast<double>(count) / seconds;
}

// The sample's data written by threads at once, each into a file of its own. Bytes per second.
double writeRate(const std::vector<std::vector<uint8_t>>& sample, const std::string& scratch, unsigned threads)
{
    // Needed again here, because fileCreationRate removes the folder when it ends.
    std::filesystem::create_directories(scratch);
    std::vector<int> files(threads);
    // Each thread writes only through the descriptor at its own index, so the files need no
    // locking and a thread's items follow one another in its file.
    for (unsigned t = 0; t < threads; ++t)
        files[t] = ::open((scratch + "/" + std::to_string(t)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Nothing is synced, so the time is that of the write calls.
    const double seconds = onThreads(sample.size(), threads, [&](unsigned t, size_t i) {
        if (files[t] >= 0 && ::write(files[t], sample[i].data(), sample[i].size()) < 0)
            std::perror(scratch.c_str());
    });
    for (const int fd : files)
        if (fd >= 0)
            ::close(fd);
    std::filesystem::remove_all(scratch);
    return static_cast<double>(totalSize(sample)) / seconds;
}

}  // namespace

void printRates(const std::string& archive, const std::string& scratch, unsigned threads)
{
    DeflatedEntries entries(archive);
    const std::vector<std::vector<uint8_t>> sample = plainSample(entries);
    std::vector<std::vector<uint8_t>> packed;
    std::printf("sample_bytes %llu\n", static_cast<unsigned long long>(totalSize(sample)));
    std::printf("deflate_zlib6 %.0f\n", zlibDeflateRate(sample));
    // Must come before inflate_libdeflate, since it fills packed.
    std::printf("deflate_libdeflate6 %.0f\n", libdeflateRate(sample, packed));
    std::printf("inflate_zlib %.0f\n", zlibInflateRate(entries));
    std::printf("inflate_libdeflate %.0f\n", libinflateRate(sample, packed));
    std::printf("aes256_keys %.0f\n", keyDerivationRate());
    // At least 20000 files are made, so that an archive with few entries still gives a measurable
    // time.
    std::printf("files_made_%u_threads %.0f\n", threads,
                fileCreationRate(std::max<size_t>(sample.size(), 20000), scratch, threads));
    std::printf("bytes_written_%u_threads %.0f\n", threads, writeRate(sample, scratch, threads));
}

// Prints the number of bytes inflated and takes no time itself.
void inflateOnly(const std::string& archive)
{
    DeflatedEntries entries(archive);
    std::printf("%llu bytes\n", static_cast<unsigned long long>(inflateAll(entries)));
}

}  // namespace MachineLimits
