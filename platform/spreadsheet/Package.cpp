#include "platform/spreadsheet/Package.h"

#include <cstring>
#include <new>

#include <libdeflate.h>
#include <zip.h>

#include "platform/spreadsheet/PackageFile.h"
#include "platform/win32/LastError.h"

namespace platform::spreadsheet {
namespace {

// Each entry inflated in full, within the limits of a part and of the package.
HRESULT ReadEntries(zip_t* archive, std::vector<PackageEntry>& entries) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  std::size_t total = 0;
  for (zip_int64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
      return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    // The sizes the directory claims are checked before anything is inflated;
    // the bytes inflated are counted as well, since a claim may lie.
    if ((stat.valid & ZIP_STAT_SIZE) && (stat.size > kPartLimit || total + stat.size > kPackageLimit))
      return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    PackageEntry entry{stat.name, {}};
    if (stat.valid & ZIP_STAT_SIZE) entry.data.reserve(stat.size);
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    char buffer[65536];
    zip_int64_t read;
    HRESULT result = S_OK;
    while ((read = zip_fread(file, buffer, sizeof buffer)) > 0) {
      std::size_t size = static_cast<std::size_t>(read);
      if (entry.data.size() + size > kPartLimit || total + entry.data.size() + size > kPackageLimit) {
        result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        break;
      }
      entry.data.append(buffer, size);
    }
    if (SUCCEEDED(result) && read < 0) result = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    // Closed on every path: a damaged entry (bad CRC) fails its read or its close.
    if (zip_fclose(file) != 0 && SUCCEEDED(result)) result = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    if (FAILED(result)) return result;
    total += entry.data.size();
    entries.push_back(std::move(entry));
  }
  return S_OK;
}

// One part deflated here by libdeflate, handed to libzip as data already
// compressed (its directory entry is a plain deflated one).
// Pays: see doc/performance.md (libdeflate).
struct DeflatedPart {
  DeflatedPart() { zip_error_init(&error); }
  ~DeflatedPart() { zip_error_fini(&error); }
  DeflatedPart(const DeflatedPart&) = delete;
  DeflatedPart& operator=(const DeflatedPart&) = delete;

  std::string bytes;
  zip_uint64_t size = 0;
  zip_uint32_t crc = 0;
  zip_uint64_t read = 0;  // delivered to libzip so far
  zip_error_t error;      // of a command it does not support
};

bool Deflate(std::string_view data, int level, DeflatedPart& part) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (!compressor) return false;
  try {
    part.bytes.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
  } catch (...) {
    libdeflate_free_compressor(compressor);
    throw;
  }
  const std::size_t size =
      libdeflate_deflate_compress(compressor, data.data(), data.size(), part.bytes.data(), part.bytes.size());
  libdeflate_free_compressor(compressor);
  if (size == 0) return false;  // cannot be within the bound; refused rather than stored wrong
  part.bytes.resize(size);
  part.size = data.size();
  part.crc = static_cast<zip_uint32_t>(libdeflate_crc32(0, data.data(), data.size()));
  return true;
}

zip_int64_t DeflatedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<DeflatedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      part->read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t left = part->bytes.size() - part->read;
      const zip_uint64_t count = length < left ? length : left;
      std::memcpy(data, part->bytes.data() + part->read, count);
      part->read += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
      stat->size = part->size;
      stat->comp_size = part->bytes.size();
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->crc = part->crc;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&part->error, data, length);
    case ZIP_SOURCE_FREE:
      return 0;  // the parts live until the archive is closed
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The zip file of the entries, built in memory.
bool BuildZip(const std::vector<PackageWrite>& entries, std::string& bytes) {
  // Large sheets compress faster at the lowest level, at little cost in size.
  std::vector<DeflatedPart> parts(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!Deflate(entries[i].data, entries[i].data.size() > (1u << 20) ? 1 : 6, parts[i])) return false;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!target) return false;
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
  if (!archive) {
    zip_source_free(target);
    return false;
  }
  zip_source_keep(target);
  bool ok = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    zip_source_t* source = zip_source_function(archive, DeflatedSource, &parts[i]);
    zip_int64_t index =
        source ? zip_file_add(archive, std::string(entries[i].name).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(source);
      ok = false;
      break;
    }
  }
  if (!ok || zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(target);
    return false;
  }
  zip_stat_t stat;
  ok = zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0;
  if (ok) {
    bytes.resize(stat.size);
    ok = zip_source_read(target, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    zip_source_close(target);
  }
  zip_source_free(target);
  return ok;
}

}  // namespace

HRESULT ReadPackage(const std::string& path, std::vector<PackageEntry>& entries) {
  entries.clear();
  try {
    std::string bytes;
    HRESULT result = ReadWholeFile(path, kPackageLimit, bytes);
    if (FAILED(result)) return result;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
      zip_source_free(source);
      return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    }
    try {
      result = ReadEntries(archive, entries);
    } catch (...) {
      zip_discard(archive);
      throw;
    }
    zip_discard(archive);
    if (FAILED(result)) entries.clear();
    return result;
  } catch (const std::bad_alloc&) {
    entries.clear();
    return E_OUTOFMEMORY;
  }
}

std::string TemporarySavePath(const std::string& path) { return path + ".saving"; }

void RemoveTemporarySave(const std::string& path) { RemoveLeftoverFile(TemporarySavePath(path)); }

HRESULT WritePackageAtomically(const std::string& path, const std::vector<PackageWrite>& entries) {
  try {
    std::string bytes;
    if (!BuildZip(entries, bytes)) return E_OUTOFMEMORY;
    return SaveFileAtomically(TemporarySavePath(path), path, bytes);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::spreadsheet
